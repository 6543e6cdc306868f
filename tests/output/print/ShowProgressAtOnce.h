#pragma once

// Progress windows show at once and pump at every progress call while it lives, as a slow run's
// would; the delay comes back after.
class ShowProgressAtOnce {
public:
    ShowProgressAtOnce();
    ~ShowProgressAtOnce();
    ShowProgressAtOnce(const ShowProgressAtOnce &) = delete;
    ShowProgressAtOnce &operator=(const ShowProgressAtOnce &) = delete;

private:
    int m_delay;
};
