#pragma once

namespace zv {

// What the preview engine keeps between its loading steps: how many candidates a step takes,
// whether a series command ran (from then on a build ends only when its series is through),
// and how many lines the series has read.
class PreviewRun {
public:
    int batchSize() const { return batchSize_; }
    // A loading step ends after each full batch the cursor counts.
    bool batchEndsAt(int cursor) const { return cursor % batchSize_ == 0; }
    bool seriesStarted() const { return seriesStarted_; }
    void markSeriesStarted() { seriesStarted_ = true; }
    int linesRead() const { return linesRead_; }
    void resetLines() { linesRead_ = 0; }
    void addLines(int n) { linesRead_ += n; }

private:
    int batchSize_ = 100;
    bool seriesStarted_ = false;
    int linesRead_ = 0;
};

} // namespace zv
