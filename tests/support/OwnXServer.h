#pragma once

#include <QProcess>
#include <QString>

// An X server (Xvfb) of the test's own on a display number nobody uses, tried from
// `firstDisplay` on. Tests that may run at the same time start from different numbers.
// `display` stays empty when Xvfb is missing or no display could be started.
class OwnXServer {
public:
    explicit OwnXServer(int firstDisplay);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    QString display;

private:
    QProcess m_server;
};
