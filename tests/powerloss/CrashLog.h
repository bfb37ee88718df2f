#pragma once
// The record of a power-loss run (FileRecorder.cpp) read back and replayed: the watched folder is
// rebuilt as a power cut at a chosen point of the record would leave it, under a model of what the disk
// had not yet kept. A file's data is kept when the file was synced, a folder's entries (files made,
// renamed, removed) when the folder was synced; what came after may be gone.

#include "CrashLogFormat.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace crashlog {

struct Entry {
    Op op;
    quint32 pid;
    quint64 ino;
    qint64 offset;
    QString pathA, pathB;
    QByteArray data;
};

// What a power cut takes of the work the disk was not yet told to keep.
enum class Model {
    DataLost,    // every write since the file's last sync (its folder entries all kept)
    EntriesLost, // every file made, renamed or removed since its folder's last sync (all data kept)
    BothLost,    // both
};
QString modelName(Model model);
inline const QList<Model> models{Model::DataLost, Model::EntriesLost, Model::BothLost};

// Reads a record; an entry the replay cannot model is kept as Op::Unsupported.
QList<Entry> read(const QString& logPath);

// The folder under its two states: as the process saw it, and as the disk has kept it.
class Replay {
public:
    // Takes the folder as it stands now as the starting state, all of it on the disk.
    explicit Replay(const QString& root);

    // Applies one entry; a text saying what did not fit, else empty.
    QString apply(const Entry& e);
    // The folder as a power cut now would leave it, as relative paths: folders with a trailing slash
    // and no bytes, files with their bytes.
    std::map<QString, QByteArray> cut(Model model) const;
    // The folder as the process sees it now, in the same form.
    std::map<QString, QByteArray> seen() const;

private:
    struct Node {
        bool folder = false;
        QByteArray data, kept;                       // a file's bytes, and those on the disk
        std::map<QString, int> entries, keptEntries; // a folder's names
    };
    int resolve(const QString& path) const; // the node of a path as the process sees it, -1 when none
    int parentOf(const QString& path, QString& name) const;
    int fresh(bool folder, quint64 ino);
    void collect(int node, const QString& prefix, bool keptEntries, bool keptData,
                 std::map<QString, QByteArray>& out, int depth) const;
    void snapshot(const QString& path, int node);

    std::vector<Node> nodes_;
    std::map<quint64, int> byIno_;
};

// Where to cut a record of `count` entries: before and after every sync, after every entry that makes,
// renames or removes a name, at the start and the end, and `between` points evenly spread.
QList<int> cutPoints(const QList<Entry>& entries, int between);

// Writes a cut state into the empty folder `into`; reads a folder into that form.
void writeState(const std::map<QString, QByteArray>& state, const QString& into);
std::map<QString, QByteArray> readState(const QString& folder);

// What the power-loss run of one operation found, under one model.
struct Tally {
    int points = 0;              // cut points tried
    int states = 0;              // distinct folders they left
    int failed = 0;              // states the judge refused
    QMap<QString, int> outcomes; // how many states the judge described each way ("old", "new", ...)
    QStringList problems;        // the first few refusals, with where they were cut
    QString unreplayable;        // the entry the replay could not follow, when there was one
};

// Replays `entries` over the starting folder `root` (taken by `replay` before the run), cuts at every
// point under every model and judges each distinct state in a fresh folder. The judge gets the folder
// and the marks the processes had written before the cut; it returns how it describes the state and
// sets `problem` when the state breaks the promise.
using Judge = std::function<QString(const QString& folder, const QStringList& marks, QString& problem)>;
QMap<Model, Tally> tryEveryCut(Replay& replay, const QList<Entry>& entries, int between, const Judge& judge);

} // namespace crashlog
