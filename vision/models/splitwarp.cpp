// A frame's perspective warp split by rows over a few threads, pixel for pixel what cv::warpPerspective gives.
//
// OpenCV's warpPerspective (4.6, x86-64 with SSE4.1) inverts h, then for each output block of bw0 columns
// computes fixed-point source coordinates row by row in double from the block's own first column and the
// absolute row, and remaps the block with them. A pixel's coordinates therefore depend only on its column,
// its row and the block columns, never on which rows one thread took; the remap of explicit fixed-point
// maps depends on nothing but the maps. So each thread here computes those coordinates for its own rows
// with the same operations in the same order and remaps them.
#include "vision/models/splitwarp.h"

#include <algorithm>
#include <climits>

#include <opencv2/imgproc.hpp>

#include "vision/models/splitwork.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A fused multiply-add rounds once where OpenCV rounds twice: the coordinates would differ in the last bit.
#pragma GCC optimize("fp-contract=off")

namespace {
// OpenCV's BLOCK_SZ: its blocks are at most BLOCK_SZ * BLOCK_SZ pixels, BLOCK_SZ / 2 rows high.
constexpr int BlockSize = 32;
// Rows mapped and remapped at once: the maps stay in the cache and OpenCV's remap runs them in one stripe.
constexpr int ChunkRows = 32;
constexpr int TabMask = cv::INTER_TAB_SIZE - 1;

void Plain(const cv::Mat &src, cv::Mat &dst, const cv::Mat &h)
{
    cv::warpPerspective(src, dst, h, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
}

bool SharesMemory(const cv::Mat &a, const cv::Mat &b)
{
    return !a.empty() && !b.empty() && a.datastart < b.dataend && b.datastart < a.dataend;
}

#if defined(__SSE2__)
// One row of one block: xy the integer source coordinates, alpha the INTER_BITS fractions, for bw pixels from
// the row's values X0, Y0, W0 at the block's first column. Groups of 16 in lanes of two, the rest one by
// one, as OpenCV's SSE4.1 line does; the two differ only where a coordinate is NaN.
void BlockLine(const double *m, short *xy, ushort *alpha, double X0, double Y0, double W0, int bw)
{
    const __m128d vM0 = _mm_set1_pd(m[0]), vM3 = _mm_set1_pd(m[3]), vM6 = _mm_set1_pd(m[6]);
    const __m128d vIntMax = _mm_set1_pd(double(INT_MAX)), vIntMin = _mm_set1_pd(double(INT_MIN));
    const __m128d vTab = _mm_set1_pd(cv::INTER_TAB_SIZE), vZero = _mm_setzero_pd(), vTwo = _mm_set1_pd(2);
    const __m128d vX0 = _mm_set1_pd(X0), vY0 = _mm_set1_pd(Y0), vW0 = _mm_set1_pd(W0);
    int x1 = 0;
    for (; x1 <= bw - 16; x1 += 16) {
        alignas(16) int X[16], Y[16];
        __m128d vx = _mm_set_pd(x1 + 1, x1);
        for (int k = 0; k < 16; k += 2, vx = _mm_add_pd(vx, vTwo)) {
            __m128d w = _mm_add_pd(_mm_mul_pd(vM6, vx), vW0);
            w = _mm_andnot_pd(_mm_cmpeq_pd(w, vZero), _mm_div_pd(vTab, w));
            const __m128d fx =
                _mm_max_pd(vIntMin, _mm_min_pd(vIntMax, _mm_mul_pd(_mm_add_pd(vX0, _mm_mul_pd(vM0, vx)), w)));
            const __m128d fy =
                _mm_max_pd(vIntMin, _mm_min_pd(vIntMax, _mm_mul_pd(_mm_add_pd(vY0, _mm_mul_pd(vM3, vx)), w)));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(X + k), _mm_cvtpd_epi32(fx));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(Y + k), _mm_cvtpd_epi32(fy));
        }
        for (int k = 0; k < 16; ++k) {
            xy[(x1 + k) * 2] = cv::saturate_cast<short>(X[k] >> cv::INTER_BITS);
            xy[(x1 + k) * 2 + 1] = cv::saturate_cast<short>(Y[k] >> cv::INTER_BITS);
            alpha[x1 + k] = ushort(((Y[k] & TabMask) << cv::INTER_BITS) + (X[k] & TabMask));
        }
    }
    for (; x1 < bw; x1++) {
        double W = W0 + m[6] * x1;
        W = W ? static_cast<double>(cv::INTER_TAB_SIZE) / W : 0;
        const double fX = std::max(double(INT_MIN), std::min(double(INT_MAX), (X0 + m[0] * x1) * W));
        const double fY = std::max(double(INT_MIN), std::min(double(INT_MAX), (Y0 + m[3] * x1) * W));
        const int X = cv::saturate_cast<int>(fX);
        const int Y = cv::saturate_cast<int>(fY);
        xy[x1 * 2] = cv::saturate_cast<short>(X >> cv::INTER_BITS);
        xy[x1 * 2 + 1] = cv::saturate_cast<short>(Y >> cv::INTER_BITS);
        alpha[x1] = ushort((Y & TabMask) * cv::INTER_TAB_SIZE + (X & TabMask));
    }
}

// Rows [begin, end) of dst; m the inverse of h, blockWidth OpenCV's bw0 for the whole dst.
void WarpRows(const cv::Mat &src, cv::Mat &dst, const double *m, int blockWidth, int begin, int end)
{
    cv::Mat xy, alpha;
    for (int y = begin; y < end; y += ChunkRows) {
        const int rows = std::min(ChunkRows, end - y);
        xy.create(rows, dst.cols, CV_16SC2);
        alpha.create(rows, dst.cols, CV_16UC1);
        for (int r = 0; r < rows; ++r) {
            const int row = y + r;
            short *xyRow = xy.ptr<short>(r);
            ushort *alphaRow = alpha.ptr<ushort>(r);
            for (int x = 0; x < dst.cols; x += blockWidth) {
                const int bw = std::min(blockWidth, dst.cols - x);
                const double X0 = m[0] * x + m[1] * row + m[2];
                const double Y0 = m[3] * x + m[4] * row + m[5];
                const double W0 = m[6] * x + m[7] * row + m[8];
                BlockLine(m, xyRow + x * 2, alphaRow + x, X0, Y0, W0, bw);
            }
        }
        cv::Mat part = dst.rowRange(y, y + rows);
        cv::remap(src, part, xy, alpha, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    }
}
#endif
}  // namespace

void SplitWarpPerspective(const cv::Mat &src, cv::Mat &dst, const cv::Mat &h, int parts)
{
#if defined(__SSE2__)
    const bool covered = parts > 1 && !src.empty() && (src.type() == CV_8UC1 || src.type() == CV_8UC3) &&
                         h.rows == 3 && h.cols == 3 && (h.type() == CV_64F || h.type() == CV_32F) &&
                         !SharesMemory(src, dst);
    if (!covered)
        return Plain(src, dst, h);
    // As warpPerspective: h in double, inverted by cv::invert's LU (for 3 x 3 its closed form).
    cv::Mat m;
    h.convertTo(m, CV_64F);
    cv::Mat inverse;
    if (cv::invert(m, inverse, cv::DECOMP_LU) == 0 || !cv::checkRange(inverse))
        return Plain(src, dst, h);

    dst.create(src.size(), src.type());
    const int blockHeight = std::min(BlockSize / 2, dst.rows);
    const int blockWidth = std::min(BlockSize * BlockSize / blockHeight, dst.cols);
    const double *coefficients = inverse.ptr<double>();
    parts = std::min(parts, dst.rows);
    SplitWork::Run(parts, [&](int k) {
        WarpRows(src, dst, coefficients, blockWidth, dst.rows * k / parts, dst.rows * (k + 1) / parts);
    });
#else
    // Elsewhere OpenCV computes the coordinates with other instructions (fused on some): not reproduced.
    (void)parts;
    Plain(src, dst, h);
#endif
}
