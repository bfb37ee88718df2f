/*
 * Replays a log of file operations in memory and works out which folder could be left if the power
 * failed at a given entry. read() turns the log into entries, and a Replay starts from a snapshot
 * of the folder and applies them one by one. Every node carries two versions of itself, the
 * current one and the one last synced, and cut() picks between them by the loss model.
 * tryEveryCut() drives it all: it moves one Replay forward through the sorted cut points, writes
 * each new state to a temporary folder and hands that to the judge.
 */
#include "CrashLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace crashlog {

QString modelName(Model model) {
    switch (model) {
    case Model::DataLost:
        return QStringLiteral("unsynced data lost");
    case Model::EntriesLost:
        return QStringLiteral("unsynced folder entries lost");
    case Model::BothLost:
        return QStringLiteral("both lost");
    }
    return {};
}

// Each record is a fixed Header followed by path A, path B and the data, with their lengths in the
// header. A log that can't be opened gives an empty list, and a tail shorter than a header is
// ignored.
QList<Entry> read(const QString& logPath) {
    QFile f(logPath);
    QList<Entry> entries;
    if (!f.open(QIODevice::ReadOnly)) return entries;
    const QByteArray all = f.readAll();
    qsizetype at = 0;
    while (at + qsizetype(sizeof(Header)) <= all.size()) {
        Header h;
        // Copied out because a record may start at any byte, where a Header could not be read in
        // place.
        memcpy(&h, all.constData() + at, sizeof h);
        at += sizeof h;
        Entry e{Op(h.op), h.pid, h.ino, h.offset, {}, {}, {}};
        e.pathA = QString::fromUtf8(all.mid(at, h.pathA));
        at += h.pathA;
        e.pathB = QString::fromUtf8(all.mid(at, h.pathB));
        at += h.pathB;
        e.data = all.mid(at, qsizetype(h.size));
        at += qsizetype(h.size);
        entries << e;
    }
    return entries;
}

// Node 0 is the root, which resolve() and collect() rely on. The folder must still be as it was
// before the first logged entry.
Replay::Replay(const QString& root) {
    nodes_.push_back(Node{true, {}, {}, {}, {}});
    snapshot(root, 0);
}

// What is found on disk counts as already synced, so it goes into both the current and the kept
// version. Inode numbers are recorded because writes, truncations and syncs in the log name their
// target by inode, not by path.
void Replay::snapshot(const QString& path, int node) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) byIno_[quint64(st.st_ino)] = node;
    const QDir dir(path);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const int child = int(nodes_.size());
        nodes_.push_back(Node{info.isDir(), {}, {}, {}, {}});
        nodes_[size_t(node)].entries[info.fileName()] = child;
        nodes_[size_t(node)].keptEntries[info.fileName()] = child;
        if (info.isDir()) {
            snapshot(info.filePath(), child);
        } else {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                nodes_[size_t(child)].data = nodes_[size_t(child)].kept = f.readAll();
            if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0)
                byIno_[quint64(st.st_ino)] = child;
        }
    }
}

// Looks only at current entries, never the kept ones. An empty path is the root, and -1 means that
// some part is missing.
int Replay::resolve(const QString& path) const {
    int node = 0;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        const auto& entries = nodes_[size_t(node)].entries;
        const auto it = entries.find(part);
        if (it == entries.end()) return -1;
        node = it->second;
    }
    return node;
}

// For "a/b/c" this sets name to "c" and returns the node of "a/b"; a path without a slash has the
// root as its parent.
int Replay::parentOf(const QString& path, QString& name) const {
    const qsizetype slash = path.lastIndexOf(u'/');
    name = path.mid(slash + 1);
    return slash < 0 ? 0 : resolve(path.left(slash));
}

// A number the system reuses after a removal now leads to the new node. The old node stays in
// nodes_, since kept entries may still point to it.
int Replay::fresh(bool folder, quint64 ino) {
    nodes_.push_back(Node{folder, {}, {}, {}, {}});
    byIno_[ino] = int(nodes_.size() - 1);
    return int(nodes_.size() - 1);
}

// Returns an empty string on success, otherwise why the entry could not be replayed. Only the sync
// operations touch the kept versions.
QString Replay::apply(const Entry& e) {
    // The pointer holds only until the next node is added, so it is fetched anew for each entry.
    auto inode = [&]() -> Node* {
        const auto it = byIno_.find(e.ino);
        return it == byIno_.end() ? nullptr : &nodes_[size_t(it->second)];
    };
    QString name;
    switch (e.op) {
    case Op::Create:
    case Op::MakeFolder: {
        const int parent = parentOf(e.pathA, name);
        if (parent < 0) return QStringLiteral("made in a missing folder: ") + e.pathA;
        const int node = fresh(e.op == Op::MakeFolder, e.ino);
        nodes_[size_t(parent)].entries[name] = node;
        return {};
    }
    case Op::CreateUnnamed:
        fresh(false, e.ino);
        return {};
    case Op::Link: {
        const int parent = parentOf(e.pathA, name);
        const auto it = byIno_.find(e.ino);
        if (parent < 0 || it == byIno_.end()) return QStringLiteral("link of an unknown file: ") + e.pathA;
        // Both names share one node, so a write through either shows under both.
        nodes_[size_t(parent)].entries[name] = it->second;
        return {};
    }
    case Op::Write: {
        Node* n = inode();
        if (!n) return QStringLiteral("write into an unknown file");
        // A write past the end fills the gap with zeros: 4 bytes at offset 16 of a 10-byte file
        // make it 20 bytes long, with bytes 10 to 15 zero.
        if (n->data.size() < e.offset + e.data.size()) n->data.resize(e.offset + e.data.size(), '\0');
        memcpy(n->data.data() + e.offset, e.data.constData(), size_t(e.data.size()));
        return {};
    }
    case Op::Truncate: {
        Node* n = inode();
        if (!n) return QStringLiteral("truncation of an unknown file");
        n->data.resize(e.offset, '\0');
        return {};
    }
    case Op::SyncFile:
    case Op::SyncFolder: {
        Node* n = inode();
        if (!n) return QStringLiteral("sync of an unknown file");
        // A folder's sync keeps its own list of names but not the contents of the files in it, and
        // a file's sync does not keep its name in the parent.
        if (n->folder)
            n->keptEntries = n->entries;
        else
            n->kept = n->data;
        return {};
    }
    case Op::Rename: {
        QString to;
        const int from = parentOf(e.pathA, name), into = parentOf(e.pathB, to);
        if (from < 0 || into < 0) return QStringLiteral("rename in a missing folder: ") + e.pathA;
        auto& entries = nodes_[size_t(from)].entries;
        const auto it = entries.find(name);
        if (it == entries.end()) return QStringLiteral("rename of a missing name: ") + e.pathA;
        // Taken before the erase, which invalidates the iterator. An existing target name is
        // simply pointed at the moved node.
        const int node = it->second;
        entries.erase(it);
        nodes_[size_t(into)].entries[to] = node;
        return {};
    }
    case Op::Remove: {
        const int parent = parentOf(e.pathA, name);
        if (parent < 0) return QStringLiteral("removal in a missing folder: ") + e.pathA;
        // Only the name goes. The node remains, so later writes to a file still open find it by
        // inode.
        nodes_[size_t(parent)].entries.erase(name);
        return {};
    }
    case Op::Mark:
        return {};
    case Op::Unsupported:
        return QStringLiteral("unsupported call: ") + e.pathA;
    }
    // Reached when the log holds an operation number outside the enum, as read() casts it
    // unchecked.
    return QStringLiteral("unknown entry");
}

// Folders are listed with a trailing slash, so empty ones survive too. Kept entries synced at
// different times can place two folders inside each other, and the depth limit ends such a loop.
void Replay::collect(int node, const QString& prefix, bool keptEntries, bool keptData,
                     std::map<QString, QByteArray>& out, int depth) const {
    const Node& n = nodes_[size_t(node)];
    for (const auto& [name, child] : keptEntries ? n.keptEntries : n.entries) {
        const Node& c = nodes_[size_t(child)];
        const QString path = prefix + name;
        if (c.folder) {
            out[path + u'/'] = {};
            if (depth < 16) collect(child, path + u'/', keptEntries, keptData, out, depth + 1);
        } else {
            out[path] = keptData ? c.kept : c.data;
        }
    }
}

// DataLost takes current names with kept contents, EntriesLost kept names with current contents,
// and BothLost the kept version of both.
std::map<QString, QByteArray> Replay::cut(Model model) const {
    std::map<QString, QByteArray> state;
    collect(0, {}, model != Model::DataLost, model != Model::EntriesLost, state, 0);
    return state;
}

std::map<QString, QByteArray> Replay::seen() const {
    std::map<QString, QByteArray> state;
    collect(0, {}, false, false, state, 0);
    return state;
}

// A cut at n means that the first n entries were applied. Syncs are cut just before and just
// after, the other listed operations just after.
QList<int> cutPoints(const QList<Entry>& entries, int between) {
    QSet<int> points{0, int(entries.size())};
    for (int i = 0; i < entries.size(); ++i) {
        switch (entries[i].op) {
        case Op::SyncFile:
        case Op::SyncFolder:
            points << i << i + 1;
            break;
        case Op::Create:
        case Op::MakeFolder:
        case Op::Link:
        case Op::Rename:
        case Op::Remove:
        case Op::Mark:
            points << i + 1;
            break;
        default:
            break;
        }
    }
    // Evenly spaced extra cuts: 100 entries with between = 3 add 25, 50 and 75.
    for (int j = 1; j <= between; ++j)
        points << int(qint64(entries.size()) * j / (between + 1));
    QList<int> sorted(points.begin(), points.end());
    // tryEveryCut() can only move forward, so the points must ascend.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The map's order puts "a/" before "a/b", so a folder exists before its files are written.
void writeState(const std::map<QString, QByteArray>& state, const QString& into) {
    const QDir dir(into);
    for (const auto& [path, bytes] : state) {
        if (path.endsWith(u'/')) {
            dir.mkpath(path);
            continue;
        }
        QFile f(dir.filePath(path));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

// Gives the same form as cut() and seen(), so the maps can be compared directly. The folder is
// passed without a trailing slash, as one separator is skipped; an unreadable file counts as
// empty.
std::map<QString, QByteArray> readState(const QString& folder) {
    std::map<QString, QByteArray> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        if (it.fileInfo().isDir()) {
            state[relative + u'/'] = {};
            continue;
        }
        QFile f(path);
        state[relative] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return state;
}

namespace {

QByteArray digest(const std::map<QString, QByteArray>& state) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const auto& [path, bytes] : state) {
        h.addData(path.toUtf8());
        h.addData(QByteArray::number(bytes.size()));
        h.addData(bytes);
    }
    return h.result();
}

} // namespace

// The replay must be at the start of the log, and is left advanced by the entries applied.
QMap<Model, Tally> tryEveryCut(Replay& replay, const QList<Entry>& entries, int between, const Judge& judge) {
    QMap<Model, Tally> tallies;
    // Equal folders are judged once: the judge's answer depends on the folder and on what was said.
    QMap<QByteArray, QPair<QString, QString>> judged;
    // Kept per model, while judged is shared: a state reached under two models is judged once but
    // counted in both tallies.
    QMap<Model, QSet<QByteArray>> seen;
    QStringList marks;
    int applied = 0;
    for (int point : cutPoints(entries, between)) {
        for (; applied < point; ++applied) {
            const Entry& e = entries[applied];
            if (e.op == Op::Mark) marks << QString::fromUtf8(e.data).trimmed();
            if (const QString problem = replay.apply(e); !problem.isEmpty()) {
                for (Model m : models)
                    tallies[m].unreplayable = QStringLiteral("entry %1: %2").arg(applied).arg(problem);
                // Later cuts would rest on a wrong state, so the run stops with the tallies
                // gathered so far.
                return tallies;
            }
        }
        for (Model m : models) {
            Tally& t = tallies[m];
            ++t.points;
            const std::map<QString, QByteArray> state = replay.cut(m);
            // The marks are part of the key, so an unchanged folder is judged again once another
            // mark has been passed.
            const QByteArray key = digest(state) + marks.join(u'\n').toUtf8();
            if (seen[m].contains(key)) continue;
            seen[m].insert(key);
            auto it = judged.find(key);
            if (it == judged.end()) {
                QTemporaryDir folder;
                writeState(state, folder.path());
                QString problem;
                const QString outcome = judge(folder.path(), marks, problem);
                it = judged.insert(key, {outcome, problem});
            }
            ++t.states;
            ++t.outcomes[it->first];
            if (!it->second.isEmpty()) {
                ++t.failed;
                if (t.problems.size() < 5)
                    t.problems << QStringLiteral("cut at entry %1 of %2: %3")
                                      .arg(point)
                                      .arg(entries.size())
                                      .arg(it->second);
            }
        }
    }
    return tallies;
}

} // namespace crashlog
