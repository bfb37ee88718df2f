// Reading and writing summaries as RTF, per call: a typical 2 KB summary and a 200 KB one.
#include "Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// One paragraph of a summary as the office types it: Russian text, a bold number, a coloured date.
void addParagraph(QTextCursor& cursor, int n) {
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Times New Roman")});
    plain.setFontPointSize(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat date = plain;
    date.setForeground(QColor(0, 0, 128));
    date.setFontItalic(true);
    if (n > 0) cursor.insertBlock();
    cursor.insertText(
        QString::fromUtf8("О выделении средств из резервного фонда администрации района на ремонт "
                          "кровли здания школы, постановление "),
        plain);
    cursor.insertText(QStringLiteral("№ %1").arg(100 + n), bold);
    cursor.insertText(QString::fromUtf8(" от "), plain);
    cursor.insertText(QStringLiteral("12.03.2024"), date);
    cursor.insertText(QString::fromUtf8(". Исполнить до конца квартала."), plain);
}

QByteArray summaryOf(int paragraphs) {
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int i = 0; i < paragraphs; ++i)
        addParagraph(cursor, i);
    return rtf::write(document);
}

// A summary whose RTF is about `bytes` long.
QByteArray summary(qsizetype bytes) {
    const qsizetype one = summaryOf(1).size();
    const qsizetype perParagraph = (summaryOf(11).size() - one) / 10;
    const qsizetype header = one - perParagraph;
    return summaryOf(int(qMax<qsizetype>(1, (bytes - header + perParagraph / 2) / perParagraph)));
}

void BM_Read(benchmark::State& state) {
    const QByteArray rtf = summary(state.range(0));
    for (auto _ : state) {
        QTextDocument document;
        rtf::read(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["rtf_bytes"] = double(rtf.size());
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_Write(benchmark::State& state) {
    QTextDocument document;
    rtf::read(summary(state.range(0)), document);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray rtf = rtf::write(document);
        size = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.counters["rtf_bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_Read)->Arg(2 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Arg(2 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
