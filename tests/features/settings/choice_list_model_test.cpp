/*
 * Runs a list model of three choices with English texts through its roles, its selection and a
 * language switch. The fixture attaches a model tester in fatal mode before the texts are set, so
 * the changes a test makes are also checked against Qt's item model contract. The tests compare
 * what the rows answer with what the selection getters answer, then count signals to tell an
 * update in place from a rebuild.
 */
#include "features/settings/presentation/choice_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo;
using Key = AppLocalizations::Key;

namespace {

class ChoiceListModelTest : public ::testing::Test {
protected:
    ChoiceListModelTest()
        : model({{"low", Key::qualityLow, Key::qualityLowDescription},
                 {"medium", Key::qualityMedium, Key::qualityMediumDescription},
                 {"high", Key::qualityHigh, Key::qualityHighDescription}}),
          tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        model.setTexts(lookupAppLocalizations(QLocale("en")));
    }

    QVariant at(int row, ChoiceListModel::Role role) { return model.data(model.index(row), role); }

    // The tester holds a pointer to the model, so the model is declared first: members are built
    // in this order and destroyed in reverse.
    ChoiceListModel model;
    QAbstractItemModelTester tester;
};

TEST_F(ChoiceListModelTest, RowsCarryTextsValuesAndTheSelection)
{
    model.setSelectedValue("medium");
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(at(0, ChoiceListModel::TitleRole), "Opus 96 kbps (Low)");
    EXPECT_EQ(at(2, ChoiceListModel::SubtitleRole), "Audiophile quality, near lossless");
    EXPECT_EQ(at(1, ChoiceListModel::ValueRole), "medium");
    EXPECT_EQ(model.selectedIndex(), 1);
    EXPECT_EQ(model.selectedTitle(), "Opus 128 kbps (Medium)");
    const QList<bool> selected = {at(0, ChoiceListModel::SelectedRole).toBool(),
                                  at(1, ChoiceListModel::SelectedRole).toBool(),
                                  at(2, ChoiceListModel::SelectedRole).toBool()};
    EXPECT_EQ(selected, (QList<bool>{false, true, false}));
}

// A value outside the choices selects none.
TEST_F(ChoiceListModelTest, UnknownValueSelectsNothing)
{
    model.setSelectedValue("bogus");
    EXPECT_EQ(model.selectedIndex(), -1);
    EXPECT_EQ(model.selectedTitle(), "");
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(at(row, ChoiceListModel::SelectedRole).toBool());
}

// Views keep their items: a switch or a new selection changes rows in place.
TEST_F(ChoiceListModelTest, ChangesInPlaceWithoutReset)
{
    // Selected before the spies exist, so that its own signals are not counted below.
    model.setSelectedValue("low");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setTexts(lookupAppLocalizations(QLocale("fr")));
    EXPECT_EQ(at(1, ChoiceListModel::TitleRole), "Opus 128 kbps (Moyenne)");
    EXPECT_EQ(model.selectedTitle(), "Opus 96 kbps (Faible)");
    // The spy counts signals, not rows: the new texts of all three rows go out in a single
    // dataChanged.
    EXPECT_EQ(changes.count(), 1);

    // The count runs on from the language switch: 1, plus one signal for row 0 and one for row 2,
    // makes 3.
    model.setSelectedValue("high");
    EXPECT_EQ(changes.count(), 3); // the row left and the row chosen
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(model.valueAt(2), "high");
    // Row 3 is one past the end and has to answer with an empty string.
    EXPECT_EQ(model.valueAt(3), "");
}

} // namespace
