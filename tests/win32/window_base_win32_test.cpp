// The window base and the modal-window base against the real system (under
// Wine in CI): the window's lifetime follows the object, WM_COMMAND comes
// as the control's index in the layout, Escape without a cancel button as
// OnEscape, and the close handler runs once on every way out.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "platform/win32/modal_window.h"
#include "resources/layout.h"

namespace tomarigi::win32 {
namespace {

constexpr res::FontSpec kFont{u"Tahoma", 900, false, false, false, 0};
// One plain button, one default button and one cancel button, at indexes 0, 1 and 2; the
// rectangles are stacked 300 apart so none overlap.
constexpr std::array<res::LayoutControl, 3> kWithCancel{{
    {res::ControlKind::kButton, u"a", {0, 0, 600, 300}, &kFont},
    {res::ControlKind::kDefaultButton, u"ok", {0, 300, 600, 300}, &kFont},
    {res::ControlKind::kCancelButton, u"cancel", {0, 600, 600, 300}, &kFont},
}};
constexpr std::array<res::LayoutControl, 2> kWithoutCancel{{
    {res::ControlKind::kButton, u"a", {0, 0, 600, 300}, &kFont},
    {res::ControlKind::kLabel, u"b", {0, 300, 600, 300}, &kFont},
}};

// What OnCommand received: the control's index in the layout, not its window id. The defaulted ==
// lets EXPECT_EQ compare optionals of it.
struct Command {
  int control;
  int notification;
  friend bool operator==(const Command&, const Command&) = default;
};

// Records each handler call instead of acting on it. The layout is built only if CreateModal
// succeeds; otherwise Hwnd stays null, which the tests assert against. The destructor calls Close
// so the window goes with the object.
class TestDialog : public ModalWindow {
 public:
  explicit TestDialog(std::span<const res::LayoutControl> layout)
      : ModalWindow(nullptr, GetModuleHandleW(nullptr)) {
    if (CreateModal(L"TomarigiWindowBaseTest", u"test", 1800, 1200)) BuildLayout(layout);
  }
  ~TestDialog() override { Close(); }

  HWND Control(int index) const { return Controls()[index]; }

  int closings = 0;
  int escapes = 0;
  std::optional<Command> command;

 private:
  void OnClosing() override { ++closings; }
  void OnCommand(int control, int notification) override {
    command = Command{control, notification};
  }
  void OnEscape() override { ++escapes; }
};

void SendCommand(HWND window, int id, int notification) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, notification), 0);
}

TEST(WindowBaseWin32Test, CommandsComeAsTheControlsIndexInTheLayout) {
  TestDialog dialog(kWithCancel);
  ASSERT_NE(dialog.Hwnd(), nullptr);
  // Ids are read from the controls' own windows, so the cases do not depend on how the base
  // numbers them. IDOK must reach the default button at index 1, IDCANCEL the cancel button at
  // index 2, and an unknown id no handler at all.
  const struct {
    const char* name;
    int id;  // from the control's own window
    int notification;
    std::optional<Command> expected;
    int escapes;
  } cases[] = {
      {"the first control", GetDlgCtrlID(dialog.Control(0)), BN_CLICKED, Command{0, BN_CLICKED}, 0},
      {"a notification passed on", GetDlgCtrlID(dialog.Control(0)), BN_SETFOCUS,
       Command{0, BN_SETFOCUS}, 0},
      {"Enter (the default button)", IDOK, BN_CLICKED, Command{1, BN_CLICKED}, 0},
      {"Escape (the cancel button)", IDCANCEL, BN_CLICKED, Command{2, BN_CLICKED}, 0},
      {"an id of no control", 4242, BN_CLICKED, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    // Reset before each case, so a case that expects no command cannot pass on the previous case's
    // command.
    dialog.command.reset();
    SendCommand(dialog.Hwnd(), c.id, c.notification);
    EXPECT_EQ(dialog.command, c.expected) << c.name;
    EXPECT_EQ(dialog.escapes, c.escapes) << c.name;
  }
}

// Without a cancel button, IDCANCEL becomes exactly one OnEscape call and no command; without a
// default button, IDOK calls nothing.
TEST(WindowBaseWin32Test, EscapeWithoutACancelButtonComesAsOnEscape) {
  TestDialog dialog(kWithoutCancel);
  SendCommand(dialog.Hwnd(), IDCANCEL, BN_CLICKED);
  EXPECT_EQ(dialog.escapes, 1);
  EXPECT_FALSE(dialog.command.has_value());
  SendCommand(dialog.Hwnd(), IDOK, BN_CLICKED);  // no default button: ignored
  EXPECT_FALSE(dialog.command.has_value());
}

// Each way of ending must clear Hwnd, destroy the window and run OnClosing exactly once; a later
// Close must not run it again.
TEST(WindowBaseWin32Test, TheHandleGoesWithTheWindowAndTheCloseHandlerRunsOnce) {
  const struct {
    const char* name;
    void (*end)(TestDialog&);
  } ways[] = {
      {"Close()", [](TestDialog& d) { d.Close(); }},
      {"WM_CLOSE", [](TestDialog& d) { SendMessageW(d.Hwnd(), WM_CLOSE, 0, 0); }},
      {"destroyed from outside", [](TestDialog& d) { DestroyWindow(d.Hwnd()); }},
  };
  for (const auto& way : ways) {
    TestDialog dialog(kWithoutCancel);
    const HWND window = dialog.Hwnd();
    way.end(dialog);
    EXPECT_EQ(dialog.Hwnd(), nullptr) << way.name;
    EXPECT_FALSE(IsWindow(window)) << way.name;
    EXPECT_EQ(dialog.closings, 1) << way.name;
    dialog.Close();  // again: nothing happens
    EXPECT_EQ(dialog.closings, 1) << way.name;
  }
}

// Controls whose rows name the same FontSpec share one HFONT, another spec gets its own, and the
// bold spec yields FW_BOLD weight.
TEST(LayoutWindowsWin32Test, EachControlHasTheFontItsRowNamesOneFontPerSpec) {
  static constexpr res::FontSpec kBold{u"Tahoma", 900, true, false, false, 0};
  static constexpr std::array<res::LayoutControl, 3> kLayout{{
      {res::ControlKind::kLabel, u"plain", {0, 0, 600, 255}, &kFont},
      {res::ControlKind::kLabel, u"bold", {0, 300, 600, 255}, &kBold},
      {res::ControlKind::kButton, u"plain again", {0, 600, 600, 300}, &kFont},
  }};
  TestDialog dialog(kLayout);
  HFONT fonts[3]{};
  for (int i = 0; i < 3; ++i) {
    fonts[i] = reinterpret_cast<HFONT>(SendMessageW(dialog.Control(i), WM_GETFONT, 0, 0));
    ASSERT_NE(fonts[i], nullptr) << i;
  }
  EXPECT_EQ(fonts[0], fonts[2]);
  EXPECT_NE(fonts[0], fonts[1]);
  LOGFONTW bold{};
  GetObjectW(fonts[1], sizeof bold, &bold);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
}

// Leaving the scope alone must destroy the window, with no Close call from the test.
TEST(WindowBaseWin32Test, TheObjectGoingDestroysItsWindow) {
  HWND window = nullptr;
  {
    TestDialog dialog(kWithoutCancel);
    window = dialog.Hwnd();
    ASSERT_TRUE(IsWindow(window));
  }
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace tomarigi::win32
