/*
 * Turns a captured exception into what a workflow's caller needs to know: a text to show, or
 * whether the run was cancelled. Both functions rethrow the stored exception inside their own try
 * block and let the catch clauses pick out its type, so nothing they rethrow escapes to the
 * caller.
 */
#include "Translate/ErrorDescription.h"

#include "Translate/CaptureError.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslationCache.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/TimeoutError.h"
#include "Util/Localization.h"
#include "Util/WorkflowUnavailableError.h"

QString localizedDescription(const std::exception_ptr& error)
{
    if (!error)
        return QString();
    // Every error type a workflow can throw with a description() of its own is listed here.
    try {
        // Rethrowing is how the type held by an exception_ptr is recovered. Handlers are tried
        // from top to bottom, so a specific type has to stay above std::exception, or one derived
        // from it would lose its description().
        std::rethrow_exception(error);
    } catch (const TranslateError& e) {
        return e.description();
    } catch (const CaptureError& e) {
        return e.description();
    } catch (const TranslationCacheError& e) {
        return e.description();
    } catch (const TimeoutError& e) {
        return e.description();
    } catch (const WorkflowUnavailableError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return L("An unexpected error occurred.");
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}
