#include "sync/Keyring.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace tavi {
namespace {

const QString kService = QStringLiteral("Tavi周记事本 sync");

// Runs a job to its end; true when it succeeded.
bool finish(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

bool SystemKeyring::write(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setInsecureFallback(false); // a plain file is the caller's choice, told to the user
    job.setKey(key);
    job.setTextData(password);
    return finish(job);
}

std::optional<QString> SystemKeyring::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!finish(job))
        return std::nullopt;
    return job.textData();
}

void SystemKeyring::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(key);
    finish(job);
}

} // namespace tavi
