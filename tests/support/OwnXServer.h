#pragma once

#include <QProcess>
#include <QString>

// An X server (Xvfb) of the test's own, 1280x800. Xvfb picks a free display number itself
// (-displayfd), so any number of tests and benchmarks can start one at the same time.
// `display` is empty and `problem` says why when none could be started.
class OwnXServer {
public:
    OwnXServer();
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    QString display;
    QString problem;

private:
    QProcess m_server;
};
