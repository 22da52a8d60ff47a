// The level curve as a small PNG: one column band per level, a line per measure, breathers marked.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/board/LevelCatalog.h"
#include "game/board/LevelCurve.h"
#include "game/board/LevelPlan.h"

// The engine's renderer links its own copy of the writer; keep this one private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace game {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

// An RGB picture with three bytes per pixel, stored row by row from the top left and white until
// drawn on. stbi_write_png takes exactly this layout, with width * 3 bytes from one row to the
// next.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 3), 255) {}
    void Set(int x, int y, Rgb c) {
        // Points outside are dropped, so Line can run past an edge without writing outside px_.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        const std::size_t at = static_cast<std::size_t>((y * w_ + x) * 3);
        for (std::size_t k = 0; k < 3; ++k) px_[at + k] = c[k];
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c) {
        // Bresenham's line in whole numbers: dy is kept negative, and err tells which axis has to
        // step next, in any direction. From (0, 0) to (2, 1) err starts at 1 and the pixels are
        // (0, 0), (1, 1) and (2, 1); equal end points set one pixel.
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1,
                  sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            // Taken once for both tests, because the x step changes err before the y test runs.
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    int width() const { return w_; }
    int height() const { return h_; }
    const std::uint8_t* data() const { return px_.data(); }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

}  // namespace

void WriteCurvePlot(const std::vector<LevelReport>& reports, const std::string& path) {
    constexpr int kPad = 8, kPlotH = 200;
    const int n = static_cast<int>(reports.size());
    // Whole pixels per level: 240 levels get 3 each, and past 720 levels the band stays at 1 and
    // the picture widens. The inner max keeps an empty list from dividing by zero.
    const int colW = std::max(1, 720 / std::max(1, n));
    Canvas canvas(2 * kPad + colW * std::max(1, n), 2 * kPad + kPlotH);
    const int bottom = kPad + kPlotH;

    // Starting at 1 keeps the divisions below defined when each value of a measure is 0.
    double maxDifficulty = 1, maxDogs = 1, maxDepth = 1;
    for (const LevelReport& r : reports) {
        maxDifficulty = std::max(maxDifficulty, r.curve.difficulty);
        maxDogs = std::max(maxDogs, static_cast<double>(r.dogs));
        maxDepth = std::max(maxDepth, static_cast<double>(r.chainDepth));
    }
    // Block borders in grey, breathers as a pale column.
    for (int i = 0; i < n; ++i) {
        const int x = kPad + i * colW;
        if (IsBreather(i + 1))
            for (int dx = 0; dx < colW; ++dx) canvas.Line(x + dx, kPad, x + dx, bottom, {235, 235, 200});
        // Index i is level i + 1, so blocks start at i = 0, 20, 40; drawn after the pale fill, the
        // border stays visible.
        if (i % kPatternBlock == 0) canvas.Line(x, kPad, x, bottom, {200, 200, 200});
    }
    canvas.Line(kPad, bottom, kPad + n * colW, bottom, {0, 0, 0});

    struct Series {
        Rgb color;
        double (*value)(const LevelReport&, double scale);
        double scale;
    };
    const Series series[] = {
        {{20, 20, 20}, [](const LevelReport& r, double s) { return r.curve.difficulty / s; }, maxDifficulty},
        {{40, 90, 220}, [](const LevelReport& r, double s) { return r.dogs / s; }, maxDogs},
        {{220, 50, 40}, [](const LevelReport& r, double s) { return r.chainDepth / s; }, maxDepth},
        {{30, 160, 60}, [](const LevelReport& r, double) { return r.curve.freeShare; }, 1.0},
    };
    for (const Series& s : series) {
        // -1 marks that there is no point yet; real points have x of at least kPad.
        int px = -1, py = -1;
        for (int i = 0; i < n; ++i) {
            const int x = kPad + i * colW + colW / 2;
            // Rows count downwards, so the height is taken off the bottom: a value of 0.5 gives
            // 208 - 100 = 108.
            const int y = bottom - static_cast<int>(std::lround(
                                       s.value(reports[static_cast<std::size_t>(i)], s.scale) * kPlotH));
            if (px >= 0) canvas.Line(px, py, x, y, s.color);
            px = x, py = y;
        }
    }
    // stbi_write_png reports failure by returning 0.
    if (stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 3, canvas.data(), canvas.width() * 3) ==
        0)
        throw std::runtime_error(path + ": the curve plot cannot be written");
}

}  // namespace game
