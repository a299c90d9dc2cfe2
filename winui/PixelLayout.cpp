/*
 * Reads a dialog template out of the module's resources as plain pixel numbers, then puts an
 * existing window and its controls at those pixels. TemplateReader is a forward-only cursor over
 * the raw bytes, so LoadPixelLayout has to consume each field in template order, even those it
 * throws away. The result holds the font's face and height but no font: the caller makes one from
 * them and hands it to ApplyPixelLayout. Scaling to the screen's resolution happens once, at the
 * end of loading, and ApplyPixelLayout uses the numbers as they are.
 */
#include "winui/PixelLayout.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/text/win/WideText.h"

namespace ostrel::winui {
namespace {

// Reads the DLGTEMPLATEEX and DLGITEMTEMPLATEEX records of a form, as the resource compiler
// lays them out: WORD-aligned fields, items starting on DWORD boundaries.
class TemplateReader {
 public:
  // The bytes are not copied, so they must stay valid as long as the reader is in use.
  TemplateReader(const std::uint8_t* data, std::size_t size)
      : begin_(data), at_(data), end_(data + size) {}

  template <typename T>
  T Read() {
    // The bounds check comes before the copy, so a truncated template throws instead of being read
    // past its end.
    Need(sizeof(T));
    T value;
    // Copied bytewise because a DWORD field can follow a string at an address that is only
    // WORD-aligned.
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  // A string or an ordinal (0xFFFF followed by a number); ordinals come back empty.
  std::wstring ReadNameOrOrdinal() {
    // A first word of 0 is an empty string: the loop below does not run and just those two bytes
    // are consumed.
    const auto first = Read<std::uint16_t>();
    if (first == 0xFFFF) {
      Read<std::uint16_t>();
      return {};
    }
    std::wstring text;
    for (std::uint16_t c = first; c != 0; c = Read<std::uint16_t>())
      text.push_back(static_cast<wchar_t>(c));
    return text;
  }

  void Skip(std::size_t bytes) {
    Need(bytes);
    at_ += bytes;
  }

  void AlignToDword() {
    const auto offset = static_cast<std::size_t>(at_ - begin_);
    // The outer remainder keeps an aligned offset where it is: at 26 it skips (4 - 2) % 4 = 2
    // bytes to reach 28, at 28 it skips 4 % 4 = 0.
    Skip((4 - offset % 4) % 4);
  }

 private:
  void Need(std::size_t bytes) const {
    // Compares with the bytes left rather than advancing a pointer first, which could run past the
    // buffer for a large count.
    if (static_cast<std::size_t>(end_ - at_) < bytes)
      throw std::runtime_error("Malformed form resource");
  }

  const std::uint8_t* begin_;
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// Templates give a size, RECT wants edges: x 10 with cx 75 becomes left 10, right 85.
RECT Rect(int x, int y, int cx, int cy) { return RECT{x, y, x + cx, y + cy}; }

}  // namespace

PixelLayout LoadPixelLayout(HINSTANCE module, int templateId) {
  HRSRC found =
      ::FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr)
    throw std::runtime_error("Missing form resource " + std::to_string(templateId));
  TemplateReader reader(static_cast<const std::uint8_t*>(data), ::SizeofResource(module, found));

  // The two words are the template version and the extended signature. `||` evaluates from left to
  // right, so they are read in their stored order.
  if (reader.Read<std::uint16_t>() != 1 || reader.Read<std::uint16_t>() != 0xFFFF)
    throw std::runtime_error("Form resource " + std::to_string(templateId) + " is not a DIALOGEX");
  reader.Read<std::uint32_t>();  // help id
  reader.Read<std::uint32_t>();  // extended style
  // Kept because it decides further down whether the font fields are present.
  const auto style = reader.Read<std::uint32_t>();
  const auto count = reader.Read<std::uint16_t>();
  PixelLayout layout;
  layout.place.x = reader.Read<std::int16_t>();
  layout.place.y = reader.Read<std::int16_t>();
  layout.client.cx = reader.Read<std::int16_t>();
  layout.client.cy = reader.Read<std::int16_t>();
  reader.ReadNameOrOrdinal();  // menu
  reader.ReadNameOrOrdinal();  // window class
  reader.ReadNameOrOrdinal();  // caption
  // Without a font style the template has no font fields, and reading them would shift every item
  // after them. The face then stays empty and the height 0.
  if ((style & (DS_SETFONT | DS_SHELLFONT)) != 0) {
    layout.fontHeight = reader.Read<std::uint16_t>();
    reader.Read<std::uint16_t>();  // weight
    reader.Read<std::uint8_t>();   // italic
    reader.Read<std::uint8_t>();   // character set
    layout.fontFace = win::Utf8FromWide(reader.ReadNameOrOrdinal());
  }
  for (int i = 0; i < count; ++i) {
    // Strings and creation data vary in length, so the padding is worked out anew before each
    // item. None is asked for after the last one, where the resource may simply end.
    reader.AlignToDword();
    reader.Read<std::uint32_t>();  // help id
    reader.Read<std::uint32_t>();  // extended style
    reader.Read<std::uint32_t>();  // style
    const int x = reader.Read<std::int16_t>();
    const int y = reader.Read<std::int16_t>();
    const int cx = reader.Read<std::int16_t>();
    const int cy = reader.Read<std::int16_t>();
    const auto id = static_cast<int>(reader.Read<std::uint32_t>());
    reader.ReadNameOrOrdinal();                 // class
    reader.ReadNameOrOrdinal();                 // text
    // The count covers the bytes that follow it. They have to be passed over to find the next
    // item.
    reader.Skip(reader.Read<std::uint16_t>());  // creation data
    layout.controls.push_back({id, Rect(x, y, cx, cy)});
  }

  // Forms are drawn at 96 dots per inch.
  HDC screen = ::GetDC(nullptr);
  const int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  if (dpiX != 96 || dpiY != 96) {
    // MulDiv rounds to the nearest whole number: at 144 dots per inch 75 becomes 113 (from 112.5).
    auto scaleX = [dpiX](LONG& v) { v = ::MulDiv(v, dpiX, 96); };
    auto scaleY = [dpiY](LONG& v) { v = ::MulDiv(v, dpiY, 96); };
    scaleX(layout.client.cx);
    scaleY(layout.client.cy);
    layout.fontHeight = ::MulDiv(layout.fontHeight, dpiY, 96);
    for (PixelLayout::Control& control : layout.controls) {
      // Edges are scaled, not widths, so two controls that share an edge still share it
      // afterwards. At 120 dots per inch left 10 and right 85 become 13 and 106.
      scaleX(control.rect.left);
      scaleX(control.rect.right);
      scaleY(control.rect.top);
      scaleY(control.rect.bottom);
    }
  }
  return layout;
}

void ApplyPixelLayout(HWND window, const PixelLayout& layout, HFONT font, bool place) {
  for (const PixelLayout::Control& control : layout.controls) {
    HWND child = ::GetDlgItem(window, control.id);
    // A control that the template lists but the window lacks is passed over.
    if (child == nullptr) continue;
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SetWindowPos(child, nullptr, control.rect.left, control.rect.top,
                   control.rect.right - control.rect.left, control.rect.bottom - control.rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  // Starts as the bare client area. The adjustment grows it outwards, usually to a negative left
  // and top, so the window's size is taken from the differences.
  RECT frame{0, 0, layout.client.cx, layout.client.cy};
  ::AdjustWindowRectEx(&frame, style, ::GetMenu(window) != nullptr, exStyle);
  // With SWP_NOMOVE the coordinates passed below are ignored and the window stays where it is.
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (place ? 0 : SWP_NOMOVE);
  ::SetWindowPos(window, nullptr, layout.place.x, layout.place.y, frame.right - frame.left,
                 frame.bottom - frame.top, flags);
  // A menu bar that wraps onto a second row takes more than AdjustWindowRectEx allows for.
  RECT client{};
  ::GetClientRect(window, &client);
  // If 400 pixels were wanted and the menu left 380, the window grows by 20. A negative difference
  // shrinks it.
  const int missing = layout.client.cy - (client.bottom - client.top);
  if (missing != 0) {
    RECT outer{};
    ::GetWindowRect(window, &outer);
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                   outer.bottom - outer.top + missing, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
}

}  // namespace ostrel::winui
