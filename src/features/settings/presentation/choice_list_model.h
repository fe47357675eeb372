#pragma once

#include "l10n/app_localizations.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvo {

// A fixed list of choices for a page: each with a title (and an optional
// subtitle) in the language in force, the value it stores, and whether it
// is the selected one. A language switch or a new selection changes rows in
// place, never resets the list, so the views over it keep their items and
// their keyboard focus.
class ChoiceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by a view model")
    // The row of the selected choice, or -1 when no choice has the value.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectionChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ValueRole, SelectedRole };

    struct Choice {
        QString value;
        AppLocalizations::Key title;
        std::optional<AppLocalizations::Key> subtitle;
    };

    explicit ChoiceListModel(QList<Choice> choices, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTexts(std::shared_ptr<const AppLocalizations> texts);
    void setSelectedValue(const QString &value);

    int selectedIndex() const;
    QString selectedTitle() const;
    Q_INVOKABLE QString valueAt(int row) const;

signals:
    void selectionChanged();

private:
    QString title(int row) const;

    QList<Choice> choices_;
    std::shared_ptr<const AppLocalizations> texts_;
    QString selectedValue_;
};

} // namespace orvo
