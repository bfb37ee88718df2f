#include "ReportRun.h"

#include "Dataset.h"
#include "DateFormat.h"
#include "GlyphText.h"
#include "ReportTemplate.h"
#include "RichText.h"
#include "RunCursor.h"
#include "TextMeasure.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <cmath>
#include <unordered_map>

namespace report {

namespace {

class Runner {
public:
    Runner(ReportTemplate& t, PageSink& sink, const RunOptions& options)
        : t_(t)
        , setup_(t.pageSetup)
        , sink_(sink)
        , options_(options)
        , dateText_(dateformat::shortText(options.today.isValid() ? options.today : QDate::currentDate())) {}

    RunResult run() {
        installFontSubstitutes();
        Dataset* ds = t_.dataset;
        if (ds && ds->active()) {
            RunCursor cursor(*ds);
            cursor_ = &cursor;
            Dataset& records = cursor.records();
            records.first();
            if (records.isEmpty()) {
                printTitle();
                printBand(t_.detail, true);
            } else {
                qint64 done = 0;
                sink_.progress(0);
                printTitle();
                for (;;) {
                    printBand(t_.detail, false);
                    ++done;
                    records.next();
                    if (records.eof()) break;
                    reportProgress(done);
                    if (options_.processEvents) QCoreApplication::processEvents();
                    if (options_.cancelled && options_.cancelled()) return RunResult::Cancelled;
                }
            }
            if (begun_) finishPage();
            cursor.finish();
            cursor_ = nullptr;
        } else {
            printTitle();
            printBand(t_.detail, false);
            if (begun_) finishPage();
        }
        sink_.progress(100);
        return RunResult::Finished;
    }

private:
    // The count waits until the first page is out, so that it never delays what the clerk sees first, and
    // is asked again while it is not known.
    void reportProgress(qint64 done) {
        if (total_ <= 0 && pagesMade_ > 0)
            total_ = t_.recordCount ? t_.recordCount() : cursor_->recordCount();
        if (total_ > 0) sink_.progress(int(std::min<qint64>(100, done * 100 / total_)));
    }

    void printTitle() {
        if (t_.title) printBand(*t_.title, false);
    }

    void beginPage() {
        page_ = Page{};
        page_.width = setup_.paperWidth();
        page_.height = setup_.paperHeight();
        pos_ = setup_.margin;
        begun_ = true;
    }

    void finishPage() {
        for (const Element& e : t_.pageElements)
            drawElement(e, 0, 0, t_.font, false);
        begun_ = false;
        ++pagesMade_;
        sink_.addPage(std::move(page_));
    }

    void printBand(const Band& band, bool blankFields) {
        const Units bottom = setup_.paperHeight() - setup_.margin;
        if (!begun_) {
            beginPage();
        } else if (band.height > bottom - pos_ && band.height <= setup_.printableHeight()) {
            finishPage();
            beginPage();
        }
        add(PageOp::boxed(OpKind::WhiteBox,
                          QRect(setup_.margin, pos_, setup_.printableWidth(), band.height)));
        const ReportFont& font = band.font ? *band.font : t_.font;
        for (const Element& e : band.elements)
            drawElement(e, setup_.margin, pos_, font, blankFields);
        pos_ += band.height;
    }

    void add(PageOp op) { page_.ops.append(std::move(op)); }

    // Field elements of the report dataset read the run's own records; others the dataset they name.
    const Field* fieldOf(const Element& e) {
        if (auto it = fields_.find(&e); it != fields_.end()) return it->second;
        Dataset* ds = cursor_ && e.dataset == &cursor_->reportDataset() ? &cursor_->records() : e.dataset;
        const Field* f = ds ? ds->findField(e.text) : nullptr;
        fields_.emplace(&e, f);
        return f;
    }

    QString fieldString(const Element& e) {
        try {
            const Field* f = fieldOf(e);
            return f ? f->asString() : QString();
        } catch (...) {
            return {}; // a value that cannot be read prints empty
        }
    }

    void drawElement(const Element& e, Units ox, Units oy, const ReportFont& inherited, bool blankFields) {
        const QRect box(ox + e.left, oy + e.top, e.width, e.height);
        switch (e.kind) {
        case ElementKind::Label:
            return drawText(e, box, inherited, e.text);
        case ElementKind::FieldText:
            return drawText(e, box, inherited, blankFields ? QString() : fieldString(e));
        case ElementKind::SystemDate:
            return drawText(e, box, inherited, dateText_);
        case ElementKind::FieldRichText: {
            const QString memo = blankFields ? QString() : fieldString(e);
            if (memo.isEmpty()) return;
            const PageFont pf = pageFont(e.font.value_or(inherited));
            PreparedRichText rich = prepareRichText(memo, pf, box.width());
            PageOp op =
                PageOp::textual(OpKind::RichText, box, 0, page_.fontIndex(pf), std::move(rich.stored));
            op.prepared.document = std::move(rich.document);
            add(std::move(op));
            return;
        }
        case ElementKind::Rectangle:
            return add(PageOp::boxed(OpKind::Rectangle, box));
        case ElementKind::HorizontalLine:
            return add(PageOp::line(QRect(box.x(), box.y() + e.height / 2, e.width, 0), e.lineStyle));
        case ElementKind::VerticalLine:
            return add(PageOp::line(QRect(box.x() + e.width / 2, box.y(), 0, e.height), e.lineStyle));
        }
    }

    // Auto-size: the box takes the width of the widest line and at least one line's height; lines go
    // down from the top of the box while they fit, the first always; nothing is cut at the right.
    void drawText(const Element& e, const QRect& box, const ReportFont& inherited, const QString& text) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
        const PageFont pf = pageFont(e.font.value_or(inherited));
        // Most values are one line: the pattern is looked for only in a text that breaks.
        const bool breaking = text.contains(u'\n') || text.contains(u'\r');
        const QStringList lines = text.isEmpty() ? QStringList()
                                  : breaking     ? text.split(breaks)
                                                 : QStringList{text};
        QVector<std::shared_ptr<const ShapedLine>> shaped;
        QVector<Units> widths;
        Units widest = 0;
        for (const QString& line : lines) {
            shaped.append(measure_.shape(pf, line));
            widths.append(Units(std::ceil(shaped.back()->width)));
            widest = std::max(widest, widths.back());
        }
        const Units lineHeight = measure_.lineHeight(pf);
        const Units height = std::max(box.height(), lineHeight);
        if (widest == 0) return;
        add(PageOp::boxed(OpKind::WhiteBox, QRect(box.x(), box.y(), widest, height)));
        const qint16 font = page_.fontIndex(pf);
        const Units ascent = measure_.ascent(pf);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 && (i + 1) * lineHeight > height) break;
            if (lines[i].isEmpty()) continue;
            const Units top = box.y() + Units(i) * lineHeight;
            PageOp op = PageOp::textual(OpKind::Text, QRect(box.x(), top, widths[i], lineHeight),
                                        top + ascent, font, lines[i]);
            op.prepared.line = std::move(shaped[i]);
            add(std::move(op));
        }
    }

    ReportTemplate& t_;
    const PageSetup setup_;
    PageSink& sink_;
    const RunOptions& options_;
    const QString dateText_;
    TextMeasure measure_;
    Page page_;
    bool begun_ = false;
    Units pos_ = 0;
    RunCursor* cursor_ = nullptr;
    std::unordered_map<const Element*, const Field*> fields_;
    int pagesMade_ = 0;
    qint64 total_ = 0; // records, once counted; -1: not known
};

} // namespace

RunResult runReport(ReportTemplate& t, PageSink& sink, const RunOptions& options) {
    const QScopedValueRollback running(t.running_, true);
    return Runner(t, sink, options).run();
}

} // namespace report
