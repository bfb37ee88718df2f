#pragma once
// A progress bar on the terminal: records done of the total, redrawn in place, at most once a percent.

#include <QtGlobal>

class QTextStream;

namespace import {

class ProgressBar {
public:
    ProgressBar(QTextStream& stream, int width = 40);
    void update(qint64 done, qint64 total);
    void finish(); // ends the line

private:
    QTextStream& stream_;
    int width_;
    int shownPermille_ = -1;
    bool drawn_ = false;
};

} // namespace import
