#include "RecordGrid.h"

#include "Application.h"
#include "DateFormat.h"
#include "Handler.h"
#include "MessageDialogs.h"
#include "Table.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace {

QString valueText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return dateformat::shortText(v.toDate());
    return v.toString();
}

// The width in characters a field is shown in by default.
int displayWidth(const Field& f) {
    switch (f.type()) {
    case FieldType::String:
        return f.size() > 0 ? f.size() : 10;
    default:
        return 10;
    }
}

// The scroll bar of a dataset that has no record numbers: at the top, in the middle, at the bottom.
constexpr int scrollTop = 0;
constexpr int scrollMiddle = 2;
constexpr int scrollBottom = 4;

} // namespace

// The rows of one screen: stored records read around the current one, and the pending new record in its
// place while the dataset inserts. The current row shows the dataset's own values, pending changes included.
class RecordGrid::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent)
        : QAbstractTableModel(parent) {}

    Table* table = nullptr;
    QList<Column> columns;
    QVector<int> fieldIndexes;
    std::vector<Record> rows;
    int current = -1;
    bool newRow = false; // the current row is a record being inserted
    Record anchor;       // the record current before an insert began
    bool hasAnchor = false;
    bool startReached = true, endReached = true; // the screen holds the table's first / last record
    int capacity = 1;
    qint64 rowsRead = 0;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns.size());
    }

    Field* field(int column) const {
        int i = fieldIndexes.value(column, -1);
        return table && i >= 0 ? table->fields()[size_t(i)].get() : nullptr;
    }

    QString text(int row, int column) const {
        int i = fieldIndexes.value(column, -1);
        if (i < 0 || row < 0 || row >= int(rows.size())) return {};
        if (row == current && table) return valueText(table->fieldValue(i));
        return valueText(rows[size_t(row)].values.value(i));
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return text(index.row(), index.column());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        Field* fd = field(index.column());
        if (fd && !fd->readOnly() && table && !table->readOnly()) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole) return columns.value(section).title;
            return {};
        }
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole) return {};
        if (section != current || !table) return QString();
        switch (table->state()) {
        case Dataset::State::Edit:
            return QStringLiteral("I");
        case Dataset::State::Insert:
            return QStringLiteral("*");
        default:
            return QStringLiteral("▶");
        }
    }

    void rebuild() {
        std::vector<Record> result;
        int cur = -1;
        bool start = true, end = true;
        const bool inserting = table && table->state() == Dataset::State::Insert;
        if (table && table->active()) {
            const int n = std::max(1, capacity);
            Record center;
            bool haveCenter = false;
            if (inserting) {
                center = anchor;
                haveCenter = hasAnchor;
            } else if (table->hasCurrentRecord()) {
                center = table->currentRecord();
                haveCenter = true;
                anchor = center;
                hasAnchor = true;
            } else {
                hasAnchor = false;
            }
            // The current record keeps the row it stood in, or takes the row it is found in on this screen.
            int pos = std::max(current, 0);
            if (haveCenter && !inserting) {
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (rows[i].rowid == center.rowid && !(newRow && int(i) == current)) {
                        pos = int(i) - (newRow && int(i) > current ? 1 : 0);
                        break;
                    }
                }
            }
            const int stored = inserting ? n - 1 : n; // rows for stored records
            if (!haveCenter || stored <= 0) {
                if (inserting) {
                    result.emplace_back();
                    cur = 0;
                }
            } else {
                pos = std::clamp(pos, 0, stored - 1);
                std::vector<Record> before = table->readRows(&center, pos, false);
                bool startHit = int(before.size()) < pos;
                int wantAfter = stored - 1 - int(before.size());
                std::vector<Record> after = table->readRows(&center, wantAfter, true);
                bool endHit = int(after.size()) < wantAfter;
                int missing = wantAfter - int(after.size());
                if (missing > 0 && !startHit) {
                    std::vector<Record> more =
                        table->readRows(before.empty() ? &center : &before.back(), missing, false);
                    startHit = int(more.size()) < missing;
                    before.insert(before.end(), more.begin(), more.end());
                }
                rowsRead += qint64(before.size() + after.size()) + 1;
                std::reverse(before.begin(), before.end());
                result = std::move(before);
                cur = int(result.size());
                if (inserting) result.emplace_back();
                // A screen that ends at the current record knows an end only from the dataset's flags.
                start = startHit || (cur == 0 && !inserting && table->bof());
                end = endHit || (after.empty() && !inserting && table->eof());
                result.push_back(center);
                result.insert(result.end(), after.begin(), after.end());
                if (inserting && int(result.size()) > n) result.resize(size_t(n));
            }
        }
        startReached = start;
        endReached = end;
        if (result.size() != rows.size()) {
            beginResetModel();
            rows = std::move(result);
            current = cur;
            newRow = inserting && cur >= 0;
            endResetModel();
        } else {
            rows = std::move(result);
            current = cur;
            newRow = inserting && cur >= 0;
            if (!rows.empty())
                emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
            emit headerDataChanged(Qt::Vertical, 0, std::max(0, int(rows.size()) - 1));
        }
    }

    bool atFirst() const { return !newRow && current == 0 && startReached; }
    bool atLast() const { return !newRow && current >= 0 && current == int(rows.size()) - 1 && endReached; }

    // The current record moved one step from row `from` to the record `now`, right after (or before) it:
    // the screen follows without reading it again, moving by one row at its edge.
    bool step(int from, const Record& now, bool forward) {
        const int last = int(rows.size()) - 1;
        if (forward && from < last && rows[size_t(from + 1)].rowid == now.rowid) {
            current = from + 1;
        } else if (!forward && from > 0 && rows[size_t(from - 1)].rowid == now.rowid) {
            current = from - 1;
        } else if (forward && from == last) {
            if (int(rows.size()) >= capacity) {
                rows.erase(rows.begin());
                startReached = false;
            }
            rows.push_back(now);
            current = int(rows.size()) - 1;
        } else if (!forward && from == 0) {
            rows.insert(rows.begin(), now);
            if (int(rows.size()) > capacity) {
                rows.pop_back();
                endReached = false;
            }
            current = 0;
        } else {
            return false;
        }
        rows[size_t(current)] = now;
        anchor = now;
        hasAnchor = true;
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, 0, int(rows.size()) - 1);
        return true;
    }

    // A move of the current record by several rows: `read` are the records after it (before it, going
    // back) as just read, the last of them the record moved to; `ended` when the table ended before the
    // move did. The current row goes as far as the screen lets it and the screen follows at its edge,
    // made of the rows it held and the rows read, so the move reads its screen once. False when those
    // rows do not make a whole screen.
    bool moveOn(const std::vector<Record>& read, bool forward, bool ended) {
        if (read.empty() || newRow || current < 0 || current >= int(rows.size())) return false;
        // Worked out in the direction of the move: forward as it stands, back on the rows reversed.
        std::vector<Record> screen = rows;
        int at = current;
        bool behindReached = startReached, aheadReached = endReached;
        if (!forward) {
            std::reverse(screen.begin(), screen.end());
            at = int(screen.size()) - 1 - at;
            std::swap(behindReached, aheadReached);
        }
        std::vector<Record> line(screen.begin(), screen.begin() + at + 1);
        line.insert(line.end(), read.begin(), read.end());
        const int target = int(line.size()) - 1;
        const size_t passed = size_t(at + 1) + read.size(); // screen rows the rows read stand for
        if (!ended && passed < screen.size())
            line.insert(line.end(), screen.begin() + qsizetype(passed), screen.end());
        else
            aheadReached = ended;
        const int n = std::max(1, capacity);
        const int start = std::max(0, target - (n - 1));
        const int shown = std::min(n, int(line.size()) - start);
        if (shown < n && !(start == 0 && behindReached && aheadReached)) return false;
        behindReached = behindReached && start == 0;
        std::vector<Record> result(line.begin() + start, line.begin() + start + shown);
        int cur = target - start;
        if (!forward) {
            std::reverse(result.begin(), result.end());
            cur = shown - 1 - cur;
            std::swap(behindReached, aheadReached);
        }
        startReached = behindReached;
        endReached = aheadReached;
        anchor = read.back();
        hasAnchor = true;
        if (result.size() != rows.size()) {
            beginResetModel();
            rows = std::move(result);
            current = cur;
            endResetModel();
            return true;
        }
        rows = std::move(result);
        current = cur;
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, 0, int(rows.size()) - 1);
        return true;
    }

    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endResetModel;

    void currentFieldChanged() {
        if (current < 0 || columns.isEmpty()) return;
        emit dataChanged(index(current, 0), index(current, int(columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, current, current);
    }
};

// The table view inside the grid: its keys, clicks and wheel move the dataset instead of the view.
class RecordGrid::View : public QTableView {
public:
    explicit View(RecordGrid& grid)
        : QTableView(&grid)
        , grid_(grid) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        Table* t = grid_.table();
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        auto run = [&](auto step) {
            if (t) Application::guard(step);
            e->accept();
        };
        switch (e->key()) {
        case Qt::Key_Up:
            return run([&] { t->prior(); });
        case Qt::Key_Down:
            return run([&] { t->next(); });
        case Qt::Key_PageUp:
            grid_.moveBy(-grid_.visibleRows());
            return e->accept();
        case Qt::Key_PageDown:
            grid_.moveBy(grid_.visibleRows());
            return e->accept();
        case Qt::Key_Home:
        case Qt::Key_End:
            if (ctrl) return run([&] { e->key() == Qt::Key_Home ? t->first() : t->last(); });
            break;
        case Qt::Key_Insert:
            if (e->modifiers() == Qt::NoModifier) return run([&] { t->insert(); });
            break;
        case Qt::Key_Delete:
            if (ctrl) {
                grid_.deleteWithQuestion();
                return e->accept();
            }
            break;
        case Qt::Key_Escape:
            return run([&] { t->cancel(); });
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            tab(e->key() == Qt::Key_Tab ? 1 : -1);
            return e->accept();
        default:
            break;
        }
        QTableView::keyPressEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid()) {
            grid_.column_ = at.column();
            Table* t = grid_.table();
            if (t && at.row() != grid_.model_->current) {
                qint64 rowid = grid_.rowId(at.row());
                Application::guard([&] { t->moveTo(rowid); });
            }
        }
        QTableView::mousePressEvent(e);
        grid_.updateCurrentCell();
    }

    void wheelEvent(QWheelEvent* e) override {
        int steps = e->angleDelta().y() / 120;
        if (steps) grid_.moveBy(-steps);
        e->accept();
    }

    void focusOutEvent(QFocusEvent* e) override {
        QTableView::focusOutEvent(e);
        leaving(e->reason());
    }

    // The view lays out its header and scroll bars after the grid is shown, which may give the rows more
    // room or less than the screen was read for.
    void updateGeometries() override {
        QTableView::updateGeometries();
        grid_.viewportChanged();
    }

    bool viewportEvent(QEvent* e) override {
        bool r = QTableView::viewportEvent(e);
        if (e->type() == QEvent::Resize) grid_.refill();
        return r;
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        if (!grid_.refilling_ && current.isValid()) grid_.column_ = current.column();
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // The grid moves between cells and records itself; the view only closes the editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_.editorClosed();
        if (hint == QAbstractItemDelegate::EditNextItem) tab(1);
        if (hint == QAbstractItemDelegate::EditPreviousItem) tab(-1);
    }

public:
    // Set while the grid is being destroyed: the focus leaving the view then reaches no grid.
    bool detached = false;

    // Leaving the grid for another control of the program (not for its own cell editor).
    void leaving(Qt::FocusReason reason) {
        if (detached || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        QWidget* now = QApplication::focusWidget();
        if (now && (now == this || isAncestorOf(now))) return;
        grid_.focusLeft();
    }

private:
    void tab(int step) {
        int columns = int(grid_.columns_.size());
        if (columns == 0) return;
        int next = grid_.column_ + step;
        Table* t = grid_.table();
        if (next >= columns) {
            grid_.column_ = 0;
            if (t) Application::guard([&] { t->next(); });
        } else if (next < 0) {
            grid_.column_ = columns - 1;
            if (t) Application::guard([&] { t->prior(); });
        } else {
            grid_.column_ = next;
        }
        grid_.updateCurrentCell();
    }

    RecordGrid& grid_;
};

// The cell editor: typing into it puts the dataset into edit; its text is written into the field when the
// editor closes, or earlier when the pending edit is settled.
class RecordGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(RecordGrid& grid)
        : QStyledItemDelegate(&grid)
        , grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        Field* f = grid_.model_->field(index.column());
        if (!f || f->readOnly() || index.row() != grid_.model_->current) return nullptr;
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        if (f->type() == FieldType::String && f->size() > 0) e->setMaxLength(f->size());
        if (f->type() == FieldType::Date) e->setMaxLength(10);
        grid_.editorOpened(e, index.column());
        return e;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Text the user has typed stays, whatever the dataset shows meanwhile.
        if (editor == grid_.editor_ && grid_.editorTyped_) return;
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {
        Application::guard([&] { grid_.writePendingText(); });
    }

private:
    RecordGrid& grid_;
};

RecordGrid::RecordGrid(QWidget* parent)
    : QFrame(parent)
    , model_(new Model(this))
    , view_(new View(*this))
    , scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);
    view_->setModel(model_);
    view_->setItemDelegate(new Delegate(*this));
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No editing by a click on the selected cell: the view would wait a double-click time before it, and
    // keys typed meanwhile would be lost. Typing, F2 and a double click open the cell.
    view_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    view_->setTabKeyNavigation(true);
    view_->setWordWrap(false);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setSectionsClickable(false);
    QHeaderView* indicator = view_->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(12);
    indicator->setHighlightSections(false);
    ui::on(indicator, &QHeaderView::sectionPressed, this, [this](int row) {
        if (Table* t = table(); t && row != model_->current) t->moveTo(rowId(row));
    });
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setRange(scrollTop, scrollBottom);
    scrollBar_->setPageStep(1);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &RecordGrid::scrollAction);
    ui::on(scrollBar_, &QScrollBar::sliderReleased, this, [this] {
        if (Table* t = table()) {
            if (scrollBar_->value() <= scrollTop)
                t->first();
            else if (scrollBar_->value() >= scrollBottom)
                t->last();
        }
        updateScrollBar();
    });
    layoutParts();
}

RecordGrid::~RecordGrid() {
    // The view outlives this destructor as a child widget, and may still see the focus go.
    view_->detached = true;
    for (auto& c : connections_)
        disconnect(c);
    if (source_ && source_->dataset()) source_->dataset()->unregisterEditor(this);
}

Table* RecordGrid::table() const {
    return source_ ? qobject_cast<Table*>(source_->dataset()) : nullptr;
}

void RecordGrid::setColumns(const QList<Column>& columns) {
    columns_ = columns;
    bind(source_);
}

void RecordGrid::bind(DataSource* source) {
    for (auto& c : connections_)
        disconnect(c);
    if (source_ && source_->dataset()) source_->dataset()->unregisterEditor(this);
    source_ = source;
    Table* t = table();
    model_->beginResetModel();
    model_->table = t;
    model_->columns = columns_;
    model_->fieldIndexes.clear();
    model_->rows.clear();
    model_->current = -1;
    model_->rowsRead = 0;
    model_->hasAnchor = false;
    if (t && columns_.isEmpty())
        for (const auto& f : t->fields())
            model_->columns << Column{f->name(), f->name()};
    if (t)
        for (const Column& c : model_->columns) {
            Field* f = t->findField(c.field);
            model_->fieldIndexes << (f ? f->index() : -1);
        }
    model_->endResetModel();
    if (source) {
        t = table();
        if (t) t->registerEditor(this);
        connections_[0] = connect(source, &DataSource::stateChanged, this, &RecordGrid::refill);
        connections_[1] = connect(source, &DataSource::recordChanged, this, &RecordGrid::follow);
        connections_[2] =
            connect(source, &DataSource::fieldChanged, this, [this] { model_->currentFieldChanged(); });
    }
    applyWidths();
    refill();
}

void RecordGrid::applyWidths() {
    const QFontMetrics fm(view_->font());
    for (int i = 0; i < model_->columns.size(); ++i) {
        const Column& c = model_->columns[i];
        int w = c.width;
        if (w <= 0) {
            Field* f = model_->field(i);
            w = fm.horizontalAdvance(QLatin1Char('0')) * (f ? displayWidth(*f) : 10) + 4;
            w = std::max(w, fm.horizontalAdvance(c.title) + 4);
        }
        view_->setColumnWidth(i, w);
    }
    view_->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    view_->horizontalHeader()->setFixedHeight(fm.height() + 6);
}

void RecordGrid::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutParts();
}

void RecordGrid::layoutParts() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view_->setGeometry(0, 0, std::max(0, width() - bar), height());
    scrollBar_->setGeometry(width() - bar, 0, bar, height());
}

QTableView* RecordGrid::view() const {
    return view_;
}

int RecordGrid::visibleRows() const {
    int row = view_->verticalHeader()->defaultSectionSize();
    return std::max(1, view_->viewport()->height() / std::max(1, row));
}

int RecordGrid::rowCount() const {
    return int(model_->rows.size());
}

int RecordGrid::currentRow() const {
    return model_->current;
}

qint64 RecordGrid::rowId(int row) const {
    return row >= 0 && row < int(model_->rows.size()) ? model_->rows[size_t(row)].rowid : 0;
}

QString RecordGrid::cellText(int row, int column) const {
    return model_->text(row, column);
}

qint64 RecordGrid::rowsRead() const {
    return model_->rowsRead;
}

void RecordGrid::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (stale_) refill();
}

void RecordGrid::refill() {
    if (refilling_) return;
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    {
        QScopedValueRollback refilling(refilling_, true);
        model_->capacity = visibleRows();
        // The grid follows the dataset from its signals, so a failed read is shown here and goes no
        // further.
        Application::guard([&] { model_->rebuild(); });
    }
    Table* t = table();
    stale_ = false;
    shownRowid_ = t && t->hasCurrentRecord() && !model_->newRow ? t->currentRecord().rowid : 0;
    shownIndex_ = t ? t->indexName() : QString();
    updateCurrentCell();
    updateScrollBar();
}

void RecordGrid::viewportChanged() {
    if (isVisible() && !refilling_ && !stale_ && model_->capacity != visibleRows()) refill();
}

void RecordGrid::follow() {
    if (refilling_) return;
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    Table* t = table();
    const qint64 placed = std::exchange(placedRowid_, 0);
    if (!t || stale_ || t->state() != Dataset::State::Browse || model_->newRow || model_->current < 0 ||
        !t->hasCurrentRecord() || t->indexName() != shownIndex_ || shownRowid_ == 0)
        return refill();
    const Record now = t->currentRecord();
    if (now.rowid == placed) {
        // The move laid the screen out for this record.
        shownRowid_ = now.rowid;
        model_->currentFieldChanged();
        updateCurrentCell();
        updateScrollBar();
        return;
    }
    if (now.rowid == shownRowid_) return refill();
    // A step is told from a jump, or from the loss of the record that was current, by the neighbour of
    // the new current record: it must be the record shown as current until now.
    bool followed = false;
    Application::guard([&] {
        for (bool forward : {true, false}) {
            std::vector<Record> neighbour = t->readRows(&now, 1, !forward);
            model_->rowsRead += qint64(neighbour.size());
            if (!neighbour.empty() && neighbour.front().rowid == shownRowid_) {
                followed = model_->step(model_->current, now, forward);
                return;
            }
        }
    });
    if (!followed) return refill();
    shownRowid_ = now.rowid;
    updateCurrentCell();
    updateScrollBar();
}

void RecordGrid::updateCurrentCell() {
    QScopedValueRollback refilling(refilling_, true);
    if (model_->current >= 0 && !model_->columns.isEmpty()) {
        int col = std::clamp(column_, 0, int(model_->columns.size()) - 1);
        QModelIndex at = model_->index(model_->current, col);
        if (view_->currentIndex() != at) view_->setCurrentIndex(at);
    } else {
        view_->setCurrentIndex({});
    }
}

void RecordGrid::updateScrollBar() {
    QSignalBlocker block(scrollBar_);
    int v = model_->atFirst() ? scrollTop : model_->atLast() ? scrollBottom : scrollMiddle;
    scrollBar_->setSliderPosition(v);
    scrollBar_->setValue(v);
}

void RecordGrid::scrollAction(int action) {
    Table* t = table();
    if (!t) return;
    Application::guard([&] {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            t->next();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            t->prior();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            moveBy(visibleRows());
            break;
        case QAbstractSlider::SliderPageStepSub:
            moveBy(-visibleRows());
            break;
        case QAbstractSlider::SliderToMinimum:
            t->first();
            break;
        case QAbstractSlider::SliderToMaximum:
            t->last();
            break;
        default:
            return; // dragging: the release decides
        }
    });
    int v = model_->atFirst() ? scrollTop : model_->atLast() ? scrollBottom : scrollMiddle;
    scrollBar_->setSliderPosition(v);
}

void RecordGrid::moveBy(int count) {
    Table* t = table();
    if (!t || !t->active() || count == 0) return;
    bool placed = false, moved = false;
    Application::guard([&] {
        t->settle();
        if (!t->hasCurrentRecord()) return;
        const Record from = t->currentRecord();
        const int asked = std::abs(count);
        const std::vector<Record> rows = t->readRows(&from, asked, count > 0);
        model_->rowsRead += qint64(rows.size());
        if (rows.empty()) return;
        // A screen that shows the record moved from is made of what it holds and the rows just read.
        placed = isVisible() && !stale_ && !refilling_ && from.rowid == shownRowid_ &&
                 t->indexName() == shownIndex_ && model_->moveOn(rows, count > 0, int(rows.size()) < asked);
        if (placed) placedRowid_ = rows.back().rowid;
        moved = t->moveTo(rows.back().rowid);
    });
    placedRowid_ = 0;
    if (placed && !moved) refill();
}

void RecordGrid::deleteWithQuestion() {
    Table* t = table();
    if (!t || !t->active() || t->isEmpty()) return;
    if (!ui::confirm(QStringLiteral("Delete record?"), window())) return;
    Application::guard([&] { t->remove(); });
}

void RecordGrid::editorOpened(QWidget* editor, int column) {
    editor_ = editor;
    editorColumn_ = column;
    editorTyped_ = false;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    ui::on(line, &QLineEdit::textEdited, editor, [this, line] {
        editorTyped_ = true;
        if (source_ && !source_->edit()) {
            // The dataset cannot be changed: the cell shows its field again.
            editorTyped_ = false;
            line->setText(cellText(model_->current, editorColumn_));
        }
    });
    // Leaving the editor for a control outside the grid is leaving the grid.
    class Leave : public QObject {
    public:
        Leave(View& view, QObject* editor)
            : QObject(editor)
            , view_(view) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) view_.leaving(static_cast<QFocusEvent*>(e)->reason());
            return false;
        }

    private:
        View& view_;
    };
    editor->installEventFilter(new Leave(*view_, editor));
}

void RecordGrid::editorClosed() {
    editor_ = nullptr;
    editorColumn_ = -1;
    editorTyped_ = false;
}

bool RecordGrid::hasPendingText() const {
    return editor_ && editorTyped_;
}

void RecordGrid::writePendingText() {
    if (!hasPendingText()) return;
    auto* line = qobject_cast<QLineEdit*>(editor_.data());
    Field* f = model_->field(editorColumn_);
    if (!line || !f) return;
    if (source_) source_->edit();
    f->setText(line->text());
    editorTyped_ = false;
}

void RecordGrid::focusLeft() {
    Table* t = table();
    if (!t || !t->editing()) return;
    Application::guard([&] {
        if (hasPendingText())
            writePendingText();
        else if (t->state() == Dataset::State::Insert && !t->modified())
            t->cancel();
    });
}
