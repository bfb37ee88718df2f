#pragma once
// Prepared pages of one run or one loaded file. Pages are written to a spool file as they are finished
// and read back on demand, with only a few decoded pages cached, so a run of tens of thousands of pages
// holds little memory. The saved file is the spool's records behind a header and followed by an index.

#include "PageList.h"
#include "PageSink.h"

#include <QFile>
#include <memory>
#include <vector>

namespace report {

class PageStore : public PageList, public PageSink {
public:
    PageStore(); // an empty store spooling into a temporary file
    // An empty store spooling into a file of the caller's, open for reading and writing.
    explicit PageStore(std::unique_ptr<QFile> spool);
    ~PageStore() override;
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void addPage(Page&& page) override;
    int pageCount() const override { return int(offsets_.size()); }
    PagePtr page(int index) const override;
    QRectF markExtent() const override { return marks_; }
    void clear();

    void save(const QString& path) const; // throws ReportFileError
    // Refuses a missing, foreign, newer or damaged file with ReportFileError; checks every page.
    static std::unique_ptr<PageStore> load(const QString& path);

    static constexpr int cacheSize = 8;

private:
    QByteArray readRecord(int index) const;

    std::unique_ptr<QFile> file_;
    std::vector<qint64> offsets_;                        // where each page's record starts in file_
    qint64 end_ = 0;                                     // where the next record goes
    QRectF marks_;                                       // markExtent of every page so far
    mutable std::vector<std::pair<int, PagePtr>> cache_; // most recent first
};

} // namespace report
