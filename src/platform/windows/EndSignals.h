#pragma once
// SIGTERM and SIGHUP (a kill, a logout, a closed terminal) end the program through its own
// event loop instead of at once, so that it can keep what is unsaved and clean up after itself.
// The handler only writes a byte to a pipe; the work happens when the loop reads it.

#include <QObject>

#include <functional>

class QSocketNotifier;

class CEndSignals : public QObject {
public:
    explicit CEndSignals(std::function<void()> onEnd);
    ~CEndSignals() override;
    CEndSignals(const CEndSignals&) = delete;
    CEndSignals& operator=(const CEndSignals&) = delete;

private:
    void readSignal();

    std::function<void()> m_onEnd;
    QSocketNotifier* m_pNotifier = nullptr;
};
