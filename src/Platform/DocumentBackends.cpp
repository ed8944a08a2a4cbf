/*
 * Registers two document services under their module names, each with a lambda for its message, so
 * the text is looked up when the lambda is called and not at registration.
 */
#include "Platform/DocumentBackends.h"

#include "Platform/OfficeArchives.h"
#include "Platform/PdfDocuments.h"
#include "Platform/Services.h"
#include "Util/Localization.h"

namespace Platform {

void installDocumentBackends()
{
    Services::installModule<OfficeArchives>(QStringLiteral("office"),
                                            [] { return L("Reading Office documents is not installed"); });
    Services::installModule<PdfDocuments>(QStringLiteral("pdf"), [] { return L("Reading PDF documents is not installed"); });
}

} // namespace Platform
