#pragma once

namespace zv {

// Where the overview list's build from the admin tree stands. The build runs a step per aux
// cycle: prepare (0), start the walk (1), collect preview files (2), give each entry its name
// line (3), report (4); a stop request skips to the name lines of what was found, or to the
// report when nothing was.
class OverviewBuild {
public:
    enum Step { Prepare = 0, StartWalk = 1, Collect = 2, Format = 3, Report = 4 };

    Step step() const { return step_; }
    bool running() const { return step_ != Prepare; }
    // Starts again from the preparation (a build under way is dropped).
    void restart() { step_ = Prepare; }
    // At the start of each step: a stop request ends the collecting.
    void resume(bool stopRequested);
    void prepared() { step_ = StartWalk; }
    void walkStarted();
    // A preview file the walk found, by the length of its path (the entries line their name
    // lines up behind the longest path), and that the list took the files of a step.
    void found(int pathLength);
    void listed() { listEmpty_ = false; }
    // A collecting step is through: once the walk is finished, the name lines follow when
    // the list has entries, else the report.
    void collected(bool walkFinished, bool entries);
    // The entry to give its name line next; the formatting is through (stopped, or at the
    // end of `count` entries).
    bool moreToFormat(int count) const { return formatPos_ < count; }
    int takeNextToFormat() { return formatPos_++; }
    void formatted(bool stopped, int count);
    int longest() const { return longest_; }
    void reported() { step_ = Prepare; }

private:
    Step step_ = Prepare;
    int formatPos_ = 0;
    int longest_ = 0;
    bool listEmpty_ = true;
};

} // namespace zv
