// DrawTextA: lines, word breaks, alignment and '&' prefixes, drawn with
// the DC's font, colours and background mode.
#include "platform/user32/prefixed_text.h"
#include "platform/win32.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Width in pixels of text[begin, end), or 0 for an empty range.
int Extent(HDC hdc, const std::string& text, int begin, int end) {
    if (end <= begin) return 0;
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.data() + begin, end - begin, &size);
    return size.cx;
}

// A half-open range of byte indices into the text with prefixes removed.
struct Line {
    int begin, end;
};

// Greedy word wrap of text[begin, end) into width; a word wider than the line
// stays whole unless breakWords is set.
void WrapParagraph(HDC hdc, const std::string& text, int begin, int end, int width, bool breakWords,
                   std::vector<Line>* lines) {
    int pos = begin;
    do {
        int fits = -1;
        // A word ends at end or at the first space after a non-space, and fits keeps the last word
        // end that fits. Example: if "ab cd" fits but "ab cd ef" does not, the line ends at index
        // 5.
        for (int c = pos + 1; c <= end; ++c) {
            bool wordEnd = c == end || (text[c] == ' ' && text[c - 1] != ' ');
            if (!wordEnd) continue;
            if (Extent(hdc, text, pos, c) > width) break;
            fits = c;
        }
        // When not even the first word fits, breakWords keeps as many characters as fit (at least
        // one); otherwise the whole word overflows the line.
        if (fits < 0) {
            if (breakWords) {
                fits = pos + 1;
                while (fits < end && Extent(hdc, text, pos, fits + 1) <= width) ++fits;
            } else {
                fits = pos + 1;
                while (fits < end && text[fits] != ' ') ++fits;
            }
        }
        lines->push_back({pos, fits});
        pos = fits;
        while (pos < end && text[pos] == ' ') ++pos;
    } while (pos < end);
}

std::vector<Line> BreakLines(HDC hdc, const std::string& text, UINT format, int width) {
    std::vector<Line> lines;
    const int length = static_cast<int>(text.size());
    if (format & DT_SINGLELINE) {
        // A single line ignores newlines and width.
        lines.push_back({0, length});
        return lines;
    }
    int begin = 0;
    while (begin <= length) {
        int end = begin;
        while (end < length && text[end] != '\n') ++end;
        // Each '\n' ends a paragraph and a trailing '\r' is dropped. Example: "a\r\nb" gives [0,1)
        // and [3,4). Text ending in '\n' gets a final empty line, because begin then equals length
        // and the loop runs once more.
        int contentEnd = (end > begin && text[end - 1] == '\r') ? end - 1 : end;
        if ((format & DT_WORDBREAK) && contentEnd > begin)
            WrapParagraph(hdc, text, begin, contentEnd, width, (format & DT_EDITCONTROL) != 0, &lines);
        else
            lines.push_back({begin, contentEnd});
        if (end == length) break;
        begin = end + 1;
    }
    return lines;
}

void Underline(HDC hdc, int x, int y, int width) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(hdc));
    HGDIOBJ previous = SelectObject(hdc, pen);
    MoveToEx(hdc, x, y, nullptr);
    LineTo(hdc, x + width, y);
    SelectObject(hdc, previous);
    DeleteObject(pen);
}

}  // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    TEXTMETRICA metrics{};
    if (!text || !rect || !GetTextMetricsA(hdc, &metrics)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (length < 0) length = static_cast<int>(std::strlen(text));
    const std::string_view whole(text, static_cast<size_t>(length));
    const layer::PrefixedText shown =
        (format & DT_NOPREFIX) ? layer::PrefixedText{std::string(whole), {}} : layer::ReadPrefixes(whole);
    if (shown.shown.empty()) {
        // Empty text collapses the rectangle for DT_CALCRECT and draws nothing.
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    const int lineHeight = metrics.tmHeight;
    // The wrap width is the rectangle's width.
    const std::vector<Line> lines = BreakLines(hdc, shown.shown, format, rect->right - rect->left);
    const int height = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT only measures: the widest line and the line count times tmHeight, keeping left
    // and top.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) {
            int width = Extent(hdc, shown.shown, line.begin, line.end);
            if (width > widest) widest = width;
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    // Vertical alignment applies only to single-line text; multi-line text always starts at the
    // top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int y = top;
    for (const Line& line : lines) {
        const int width = Extent(hdc, shown.shown, line.begin, line.end);
        int x = rect->left;
        // Example: a 40-pixel line in a 100-pixel rectangle starts 30 pixels in.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        ExtTextOutA(hdc, x, y, options, rect, shown.shown.data() + line.begin,
                    static_cast<UINT>(line.end - line.begin), nullptr);
        for (int index : shown.underlined) {
            if (index < line.begin || index >= line.end) continue;
            // Each underlined index on this line gets a line one pixel below the baseline, as wide
            // as that character.
            Underline(hdc, x + Extent(hdc, shown.shown, line.begin, index), y + metrics.tmAscent + 1,
                      Extent(hdc, shown.shown, index, index + 1));
        }
        y += lineHeight;
    }
    // Returns the bottom of the text measured from the rectangle's top. Example: a 30-pixel
    // rectangle with one 12-pixel line and DT_VCENTER gives 9 + 12 = 21.
    return (top - rect->top) + height;
}
