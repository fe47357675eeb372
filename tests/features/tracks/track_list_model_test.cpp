/*
 * Checks TrackListModel after edits from two sides: what its rows and roles say, and which signals
 * it sends to views. The first test runs a table of edits, each on a new model with four tracks;
 * the second looks at the dataChanged signal that follows a move.
 */
#include "features/tracks/presentation/track_item.h"
#include "features/tracks/presentation/track_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo;

namespace {

QList<Track> tracksNamed(const QStringList &ids)
{
    QList<Track> tracks;
    for (const QString &id : ids) {
        Track track;
        track.id = id;
        track.title = QStringLiteral("Song ") + id;
        tracks.append(track);
    }
    return tracks;
}

} // namespace

// Every change goes through a model tester: a view following the model
// never sees a row it was not told about.
TEST(TrackListModel, EditsKeepRowsNumbersAndCountInStep)
{
    // Each edit starts from a, b, c, d. The second argument of move is the row where the track
    // ends up: move(0, 2) gives b, c, a, d. Rows run from 0 to 3, so row 4 is out of range and the
    // list stays as it was.
    const struct {
        const char *name;
        std::function<void(TrackListModel &)> edit;
        QStringList ids;
        // Expected countChanged signals: 1 when the number of rows differs afterwards, 0 for an
        // equal list, a move or a refused edit.
        int countSignals;
    } cases[] = {
        {"same list", [](TrackListModel &m) { m.setTracks(tracksNamed({"a", "b", "c", "d"})); },
         {"a", "b", "c", "d"}, 0},
        {"new list", [](TrackListModel &m) { m.setTracks(tracksNamed({"x"})); }, {"x"}, 1},
        {"remove", [](TrackListModel &m) { m.removeAt(1); }, {"a", "c", "d"}, 1},
        {"remove out of range", [](TrackListModel &m) { m.removeAt(4); }, {"a", "b", "c", "d"}, 0},
        {"move down", [](TrackListModel &m) { m.move(0, 2); }, {"b", "c", "a", "d"}, 0},
        {"move up", [](TrackListModel &m) { m.move(3, 1); }, {"a", "d", "b", "c"}, 0},
        {"move to the end", [](TrackListModel &m) { m.move(1, 3); }, {"a", "c", "d", "b"}, 0},
        {"move out of range", [](TrackListModel &m) { m.move(0, 4); }, {"a", "b", "c", "d"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrackListModel model;
        // Attached before the model is filled, so the filling is checked as well; Fatal aborts at
        // the first broken model rule.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setTracks(tracksNamed({"a", "b", "c", "d"}));
        // Created after the filling, whose own signal would otherwise be counted.
        QSignalSpy counts(&model, &TrackListModel::countChanged);

        c.edit(model);

        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            ids.append(model.data(index, TrackListModel::TrackIdRole).toString());
            EXPECT_EQ(model.data(index, TrackListModel::NumberRole).toInt(), row + 1);
            EXPECT_EQ(model.data(index, TrackListModel::TrackRole).value<TrackItem>().track(),
                      model.tracks().at(row));
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(counts.size(), c.countSignals);
    }
}

TEST(TrackListModel, AMoveTellsTheViewEveryRowWhoseNumberChanged)
{
    TrackListModel model;
    model.setTracks(tracksNamed({"a", "b", "c", "d", "e"}));
    QSignalSpy changed(&model, &TrackListModel::dataChanged);

    model.move(3, 1);

    // One signal must cover the whole move. The assert also protects first(), which needs a
    // non-empty list.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 4);
    // Only the number is announced as changed, since a moved track keeps its other data.
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(), QList<int>{TrackListModel::NumberRole});
}
