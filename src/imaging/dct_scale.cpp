/*
 * Returns the first of 8, 4 and 2 whose rounded-up decode covers `needed`, else 1.
 */
#include "imaging/dct_scale.h"

namespace zv::imaging {

int coveringScaleDenom(QSize full, QSize needed) {
    if (needed.width() < 1 || needed.height() < 1)
        return 1;
    // 4000x3000 needing 600x400: 8 gives 500x375, too small; 4 gives 1000x750.
    for (const int denom : {8, 4, 2}) {
        // libjpeg rounds the scaled size up.
        const int w = (full.width() + denom - 1) / denom;
        const int h = (full.height() + denom - 1) / denom;
        if (w >= needed.width() && h >= needed.height())
            return denom;
    }
    return 1;
}

} // namespace zv::imaging
