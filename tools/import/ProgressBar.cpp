#include "ProgressBar.h"

#include <QString>
#include <QTextStream>

namespace import {

ProgressBar::ProgressBar(QTextStream& stream, int width)
    : stream_(stream)
    , width_(width) {}

void ProgressBar::update(qint64 done, qint64 total) {
    const int permille = total > 0 ? int(qMin<qint64>(1000, done * 1000 / total)) : 1000;
    if (permille / 10 == shownPermille_ / 10 && done != total) return;
    shownPermille_ = permille;
    const int filled = permille * width_ / 1000;
    stream_ << "\r[" << QString(filled, QLatin1Char('#')) << QString(width_ - filled, QLatin1Char('.'))
            << "] " << QString::number(permille / 10).rightJustified(3) << "%  " << done << " из " << total
            << " записей";
    stream_.flush();
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_) stream_ << "\n";
    stream_.flush();
    drawn_ = false;
}

} // namespace import
