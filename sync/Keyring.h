#pragma once

#include <QString>

#include <optional>

namespace tavi {

// The desktop's password store, a seam so that tests never reach the user's own.
class Keyring {
public:
    virtual ~Keyring() = default;
    // False when no keyring runs (or it refused): the caller keeps the password elsewhere.
    virtual bool write(const QString &key, const QString &password) = 0;
    // Nothing when no keyring runs or it holds nothing under key.
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual void remove(const QString &key) = 0;
};

// The Secret Service (GNOME Keyring, KWallet) through QtKeychain, each call
// waiting in a local event loop.
class SystemKeyring : public Keyring {
public:
    bool write(const QString &key, const QString &password) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;
};

} // namespace tavi
