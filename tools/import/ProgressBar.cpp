#include "ProgressBar.h"

#include <QString>
#include <QTextStream>

namespace import {

ProgressBar::ProgressBar(QTextStream& stream, int width)
    : m_stream(stream)
    , m_width(width) {}

void ProgressBar::update(qint64 done, qint64 total) {
    const int permille = total > 0 ? int(qMin<qint64>(1000, done * 1000 / total)) : 1000;
    if (permille / 10 == m_shownPermille / 10 && done != total) return;
    m_shownPermille = permille;
    const int filled = permille * m_width / 1000;
    m_stream << "\r[" << QString(filled, QLatin1Char('#')) << QString(m_width - filled, QLatin1Char('.'))
             << "] " << QString::number(permille / 10).rightJustified(3) << "%  " << done << " из " << total
             << " записей";
    m_stream.flush();
    m_drawn = true;
}

void ProgressBar::finish() {
    if (m_drawn) m_stream << "\n";
    m_stream.flush();
    m_drawn = false;
}

} // namespace import
