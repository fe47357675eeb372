#pragma once

#include "core/graph/graph.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace orvo {

// A persistent set of ids under one preference key, kept in insertion order
// (the order of the stored list). Each change is published at once and then
// written; a failed write reaches the caller with the change already published.
class OfflineSetNotifier : public graph::StateNotifier<QStringList> {
public:
    OfflineSetNotifier(std::shared_ptr<QSettings> store, QString key);

    bool contains(const QString &id) const { return state().contains(id); }

protected:
    QCoro::Task<> add(QString id);
    QCoro::Task<> remove(QString id);

private:
    QCoro::Task<> publishAndStore(QStringList ids);

    std::shared_ptr<QSettings> store_;
    QString key_;
};

} // namespace orvo
