/*
 * Serves a fixed list of choices to a view, looking up each text when it is asked for instead of
 * storing it. The rows never change after construction; setTexts() and setSelectedValue() replace
 * the shared state behind them and announce which roles to read again. The selection is kept as a
 * value, and its row is searched for on demand.
 */
#include "features/settings/presentation/choice_list_model.h"

namespace orvo {

ChoiceListModel::ChoiceListModel(QList<Choice> choices, QObject *parent)
    : QAbstractListModel(parent), choices_(std::move(choices))
{
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(choices_.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Choice &choice = choices_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return title(index.row());
    case SubtitleRole:
        // Empty both before the first setTexts() and for a choice without a subtitle.
        return texts_ && choice.subtitle ? texts_->text(*choice.subtitle) : QString();
    case ValueRole:
        return choice.value;
    case SelectedRole:
        return choice.value == selectedValue_;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChoiceListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {ValueRole, "value"},
            {SelectedRole, "selected"}};
}

void ChoiceListModel::setTexts(std::shared_ptr<const AppLocalizations> texts)
{
    texts_ = std::move(texts);
    // With no rows, index(0) and index(-1) would be an invalid range to announce.
    if (choices_.isEmpty())
        return;
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, TitleRole, SubtitleRole});
    // The selected row is the same, but selectedTitle has a new translation and shares this
    // signal.
    emit selectionChanged();
}

void ChoiceListModel::setSelectedValue(const QString &value)
{
    if (value == selectedValue_)
        return;
    // selectedIndex() reads selectedValue_, so the old row must be found before the assignment.
    // Going from the first to the third choice announces rows 0 and 2; a value that matches no
    // choice gives -1 and is skipped.
    const int before = selectedIndex();
    selectedValue_ = value;
    const int after = selectedIndex();
    for (const int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

int ChoiceListModel::selectedIndex() const
{
    for (int row = 0; row < choices_.size(); ++row)
        if (choices_.at(row).value == selectedValue_)
            return row;
    return -1;
}

QString ChoiceListModel::selectedTitle() const
{
    const int row = selectedIndex();
    return row >= 0 ? title(row) : QString();
}

QString ChoiceListModel::valueAt(int row) const
{
    return row >= 0 && row < choices_.size() ? choices_.at(row).value : QString();
}

QString ChoiceListModel::title(int row) const
{
    return texts_ ? texts_->text(choices_.at(row).title) : QString();
}

} // namespace orvo
