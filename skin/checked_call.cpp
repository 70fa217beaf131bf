#include "skin/checked_call.h"

// The call itself is written in assembly: only there can the stack pointer be noted before the
// arguments are placed and compared after the callee returns, and only there can the frame be
// restored from a callee-saved register when the callee got it wrong.
extern "C" int ltn_call_with_stack_check(skin::LibraryFunction function,
                                         const std::uintptr_t* arguments, std::size_t count);

#if defined(__i386__)

// cdecl: [ebp+8] function, [ebp+12] arguments, [ebp+16] count. The noted position lives in edi,
// which every callee preserves whatever it does with its arguments.
asm(R"(
    .text
    .globl _ltn_call_with_stack_check
    .def _ltn_call_with_stack_check; .scl 2; .type 32; .endef
_ltn_call_with_stack_check:
    .intel_syntax noprefix
    push ebp
    mov ebp, esp
    push esi
    push edi
    mov esi, [ebp+12]
    mov ecx, [ebp+16]
    mov edi, esp
1:
    test ecx, ecx
    jz 2f
    push dword ptr [esi+ecx*4-4]
    dec ecx
    jmp 1b
2:
    call dword ptr [ebp+8]
    xor eax, eax
    cmp esp, edi
    sete al
    mov esp, edi
    pop edi
    pop esi
    pop ebp
    ret
    .att_syntax prefix
)");

#elif defined(__x86_64__)

// Microsoft x64: rcx function, rdx arguments, r8 count. The frame is addressed through rbp (and
// described to the unwinder that way), so the argument area may have any size; the noted
// position lives in rdi.
asm(R"(
    .text
    .globl ltn_call_with_stack_check
    .def ltn_call_with_stack_check; .scl 2; .type 32; .endef
    .seh_proc ltn_call_with_stack_check
ltn_call_with_stack_check:
    .intel_syntax noprefix
    push rbp
    .seh_pushreg rbp
    push rsi
    .seh_pushreg rsi
    push rdi
    .seh_pushreg rdi
    push rbx
    .seh_pushreg rbx
    mov rbp, rsp
    .seh_setframe rbp, 0
    .seh_endprologue
    mov rbx, rcx
    mov rsi, rdx
    mov rdi, r8
    mov rax, rdi
    cmp rax, 4
    jae 1f
    mov eax, 4
1:
    lea rax, [rax*8+15]
    and rax, -16
    sub rsp, rax
    and rsp, -16
    mov ecx, 4
2:
    cmp rcx, rdi
    jae 3f
    mov rax, [rsi+rcx*8]
    mov [rsp+rcx*8], rax
    inc rcx
    jmp 2b
3:
    xor ecx, ecx
    xor edx, edx
    xor r8d, r8d
    xor r9d, r9d
    test rdi, rdi
    jz 4f
    mov rcx, [rsi]
    cmp rdi, 2
    jb 4f
    mov rdx, [rsi+8]
    cmp rdi, 3
    jb 4f
    mov r8, [rsi+16]
    cmp rdi, 4
    jb 4f
    mov r9, [rsi+24]
4:
    mov rdi, rsp
    call rbx
    xor eax, eax
    cmp rsp, rdi
    sete al
    lea rsp, [rbp]
    pop rbx
    pop rdi
    pop rsi
    pop rbp
    ret
    .att_syntax prefix
    .seh_endproc
)");

#else
#error "the skin library is called on i686 and x86_64 only"
#endif

namespace skin {

bool call_with_stack_check(LibraryFunction function, const std::uintptr_t* arguments,
                           std::size_t count) {
  return ltn_call_with_stack_check(function, arguments, count) != 0;
}

}  // namespace skin
