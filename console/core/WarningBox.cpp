/*
 * Keeps one process-wide presenter and passes warnings on to it.
 */
#include "console/core/WarningBox.h"

namespace tw {
namespace {

WarningBoxPresenter& presenter()
{
    static WarningBoxPresenter instance;
    return instance;
}

} // namespace

void SetWarningBoxPresenter(WarningBoxPresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

void ShowWarningBox(const QString& caption, const QString& text)
{
    // Calling an empty std::function would throw, so the request is dropped instead.
    if (presenter())
        presenter()(caption, text);
}

} // namespace tw
