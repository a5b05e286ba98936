#include "platform/display/display_scale.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace layer {
namespace {

const int kDpiPerScale = 96;

// Rounds toward minus infinity: a point left of a block's start belongs to the block before.
long long FloorDivide(long long value, int divisor) {
    const long long q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// Decimal digits from *text, stopping at the first other character; false for none or
// for a value above limit.
bool ReadNumber(const char** text, long long limit, long long* value) {
    const char* p = *text;
    *value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        *value = *value * 10 + (*p - '0');
        if (*value > limit) return false;
        ++p;
    }
    if (p == *text) return false;
    *text = p;
    return true;
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// A whole factor from 1 to kMaxScale, or 0.
int ParseFactor(const char* text) {
    long long value = 0;
    if (!text || !ReadNumber(&text, kMaxScale, &value) || *text != '\0') return 0;
    return int(value);
}

// The factor of an "Xft.dpi: 192" line (a fraction allowed, as some desktops write
// 144.0), 0 when the line is another resource or malformed.
int FactorFromDpiLine(const char* line, const char* end) {
    const char kName[] = "Xft.dpi";
    const char* p = SkipBlanks(line);
    if (size_t(end - p) < sizeof kName - 1 || std::strncmp(p, kName, sizeof kName - 1) != 0) return 0;
    p = SkipBlanks(p + sizeof kName - 1);
    if (*p != ':') return 0;
    p = SkipBlanks(p + 1);
    long long dpi = 0, fraction = 0;
    if (!ReadNumber(&p, 1000000, &dpi)) return 0;
    if (*p == '.') {
        ++p;
        if (!ReadNumber(&p, 1LL << 40, &fraction)) return 0;
    }
    if (SkipBlanks(p) != end || dpi <= 0) return 0;
    return int(std::clamp<long long>(dpi / kDpiPerScale, 1, kMaxScale));
}

// The factor of the last Xft.dpi among newline-separated resources, 0 when none is valid.
int FactorFromResources(const char* resources) {
    if (!resources) return 0;
    int factor = 0;
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (const int found = FactorFromDpiLine(line, end)) factor = found;
        line = *end ? end + 1 : end;
    }
    return factor;
}

long long PhysicalEdge(long long edge, int factor, LONG logical, LONG physical) {
    return edge == logical ? physical : edge * factor;
}

LONG LogicalPixel(long long x, int factor, LONG logical, LONG physical) {
    const long long block = FloorDivide(x, factor);
    // The remainder beyond the last whole block shows the last logical pixel.
    if (block >= logical && x < physical && logical > 0) return logical - 1;
    return LONG(std::clamp<long long>(block, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
}

}  // namespace

int ChooseScale(const char* profileScale, const char* gdkScale, const char* xResources) {
    if (const int factor = ParseFactor(profileScale)) return factor;
    if (const int factor = ParseFactor(gdkScale)) return factor;
    if (const int factor = FactorFromResources(xResources)) return factor;
    return 1;
}

ScaledArea ScaledArea::OfScreen(int factor, SIZE physical) {
    factor = std::clamp(factor, 1, kMaxScale);
    const SIZE logical{std::max<LONG>(1, physical.cx / factor), std::max<LONG>(1, physical.cy / factor)};
    return ScaledArea{factor, logical, physical};
}

ScaledArea ScaledArea::OfWindow(int factor, SIZE logical, SIZE remainder) {
    factor = std::clamp(factor, 1, kMaxScale);
    const SIZE extra{std::clamp<LONG>(remainder.cx, 0, factor - 1), std::clamp<LONG>(remainder.cy, 0, factor - 1)};
    return ScaledArea{factor, logical, SIZE{logical.cx * factor + extra.cx, logical.cy * factor + extra.cy}};
}

long long ScaledArea::PhysicalX(long long x) const { return PhysicalEdge(x, factor, logical.cx, physical.cx); }
long long ScaledArea::PhysicalY(long long y) const { return PhysicalEdge(y, factor, logical.cy, physical.cy); }

POINT ScaledArea::LogicalAt(long long x, long long y) const {
    return POINT{LogicalPixel(x, factor, logical.cx, physical.cx), LogicalPixel(y, factor, logical.cy, physical.cy)};
}

RECT ScaledArea::PhysicalOf(RECT r) const {
    auto clampX = [&](long long x) { return LONG(std::clamp<long long>(PhysicalX(x), 0, physical.cx)); };
    auto clampY = [&](long long y) { return LONG(std::clamp<long long>(PhysicalY(y), 0, physical.cy)); };
    return RECT{clampX(std::max<LONG>(r.left, 0)), clampY(std::max<LONG>(r.top, 0)),
                clampX(std::min<LONG>(r.right, logical.cx)), clampY(std::min<LONG>(r.bottom, logical.cy))};
}

RECT ScaledArea::LogicalOf(RECT r) const {
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    const POINT first = LogicalAt(r.left, r.top), last = LogicalAt((long long)r.right - 1, (long long)r.bottom - 1);
    return RECT{std::clamp<LONG>(first.x, 0, logical.cx), std::clamp<LONG>(first.y, 0, logical.cy),
                std::clamp<LONG>(last.x + 1, 0, logical.cx), std::clamp<LONG>(last.y + 1, 0, logical.cy)};
}

}  // namespace layer
