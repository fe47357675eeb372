#pragma once

#include <QQmlApplicationEngine>

#include <memory>

namespace orvo {

// Owns what lives as long as the program: the graph scope and the QML engine.
class OrvoApplication {
public:
    OrvoApplication();
    ~OrvoApplication();

    void start();
    QQmlApplicationEngine &engine() { return engine_; }

private:
    QQmlApplicationEngine engine_;
};

} // namespace orvo
