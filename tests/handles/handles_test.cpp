// The handle owners on real handles: what they release, when, and what a move leaves behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "handles/gdi.h"
#include "handles/unique_handle.h"

namespace {

using handles::UniqueWindow;

// A top-level window of a plain class whose WM_DESTROY calls `on_destroy`.
std::function<void()> g_on_destroy;

// Forwards every message to DefWindowProcW so the window behaves normally, and on WM_DESTROY also
// runs g_on_destroy if one is set, so a test can look at its own state at the moment the window is
// being destroyed.
LRESULT CALLBACK test_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY && g_on_destroy) g_on_destroy();
  return DefWindowProcW(window, message, wparam, lparam);
}

// The function-local static registers the class once per process; registering the same class name
// a second time would fail, so every later call reuses the first result and only creates a window.
// The result may be null, and callers check it.
HWND make_window() {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = test_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ltn_handles_test";
    return RegisterClassW(&window_class) != 0;
  }();
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"ltn_handles_test", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Two windows are followed through move construction, reset and move assignment; IsWindow reports
// whether each owner destroyed its window at the right step.
TEST(UniqueHandle, DestroysOnResetAndDestructionButNotAfterReleaseOrMove) {
  HWND const first = make_window();
  HWND const second = make_window();
  ASSERT_TRUE(first && second);
  {
    UniqueWindow owner(first);
    UniqueWindow moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.get(), first);
    EXPECT_TRUE(IsWindow(first));  // a move releases nothing
    // reset destroys the window held so far, first, before taking ownership of second.
    moved.reset(second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    UniqueWindow assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(IsWindow(second));
  }
  // Only the destructor of `assigned`, which received second by move assignment, can have
  // destroyed it here.
  EXPECT_FALSE(IsWindow(second));

  HWND const kept = make_window();
  {
    UniqueWindow owner(kept);
    // release hands the handle back and empties the owner, so its destructor destroys nothing; the
    // window is destroyed by hand at the end.
    EXPECT_EQ(owner.release(), kept);
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(IsWindow(kept));
  DestroyWindow(kept);
}

// What a window's destruction sets off must not find the owner still holding the window.
TEST(UniqueHandle, TheOwnerIsEmptyWhileItsWindowIsBeingDestroyed) {
  UniqueWindow owner(make_window());
  // Starts non-null: if WM_DESTROY never reached the callback, `seen` stays 1 and the check fails,
  // so the check also proves that reset destroyed the window.
  HWND seen = reinterpret_cast<HWND>(1);
  g_on_destroy = [&] { seen = owner.get(); };
  owner.reset();
  // Cleared at once, because the lambda holds references to this test's locals, and a later window
  // destruction would otherwise call it after they are gone.
  g_on_destroy = nullptr;
  EXPECT_EQ(seen, nullptr);
}

TEST(UniqueHandle, FilesUseTheirOwnInvalidValueAndAreClosed) {
  const std::wstring path =
      (std::filesystem::temp_directory_path() / L"ltn_handles_test.tmp").wstring();
  // The path is expected not to exist, so CreateFileW returns INVALID_HANDLE_VALUE rather than
  // null, and the owner has to count that value as empty.
  const handles::UniqueFile missing(
      CreateFileW(L"Z:\\no\\such\\folder\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(handles::UniqueKernelObject{});
  {
    const handles::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    // Opened without sharing: a second open fails while the owner holds it.
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
  }
  // Deleting succeeds only once the file is closed, because it was opened with no sharing, so this
  // shows that the inner owner's destructor closed it.
  EXPECT_TRUE(DeleteFileW(path.c_str()));

  WIN32_FIND_DATAW found;
  // FindFirstFileW also reports failure as INVALID_HANDLE_VALUE, not null.
  const handles::UniqueFind none(FindFirstFileW(L"Z:\\no\\such\\folder\\*", &found));
  EXPECT_FALSE(none);
}

// Each object is created, given to an owner that lives only inside the if-branch, and afterwards
// GetObjectType returning 0 shows the handle no longer names a live object.
TEST(GdiOwners, EachKindDeletesItsObject) {
  const std::pair<const char*, std::function<HGDIOBJ()>> kinds[] = {
      {"brush", [] { return CreateSolidBrush(RGB(1, 2, 3)); }},
      {"pen", [] { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }},
      {"font", [] { return CreateFontW(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L""); }},
      {"bitmap", [] { return CreateBitmap(4, 4, 1, 32, nullptr); }},
      {"region", [] { return CreateRectRgn(0, 0, 4, 4); }},
      {"memory DC", [] { return CreateCompatibleDC(nullptr); }},
  };
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    HGDIOBJ const object = make();
    ASSERT_NE(object, nullptr);
    ASSERT_NE(GetObjectType(object), 0u);
    // Memory DCs and regions go to their own owner types; every other kind goes to UniqueBrush.
    if (GetObjectType(object) == OBJ_MEMDC) {
      handles::UniqueDc owner(static_cast<HDC>(object));
    } else if (GetObjectType(object) == OBJ_REGION) {
      handles::UniqueRegion owner(static_cast<HRGN>(object));
    } else {
      handles::UniqueBrush owner(static_cast<HBRUSH>(object));  // any object: DeleteObject
    }
    EXPECT_EQ(GetObjectType(object), 0u);
  }
}

TEST(GdiOwners, SelectionIsPutBackAndALentDcIsGivenBack) {
  const handles::UniqueDc dc(CreateCompatibleDC(nullptr));
  const handles::UniquePen pen(CreatePen(PS_SOLID, 3, RGB(9, 9, 9)));
  // `before` is whatever pen a fresh memory DC has selected, so the guard must put back exactly
  // that pen.
  HGDIOBJ const before = GetCurrentObject(dc.get(), OBJ_PEN);
  {
    const handles::SelectGuard selected(dc.get(), pen.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), before);
  EXPECT_NE(GetObjectType(pen.get()), 0u);  // put back, not deleted

  const UniqueWindow window(make_window());
  HDC lent = nullptr;
  {
    // WindowDc borrows a DC from the window for the length of this scope.
    const handles::WindowDc dc_of_window(window.get());
    lent = dc_of_window.get();
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(WindowFromDC(lent), window.get());
  }
  // Given back: the DC no longer belongs to the window.
  EXPECT_NE(WindowFromDC(lent), window.get());
}

}  // namespace
