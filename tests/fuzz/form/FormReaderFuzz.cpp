// Reads arbitrary bytes as TForm1's description, inside TForm1's own constructor and through
// the real class registry: the bytes either build the whole tree or fail with the reader's
// error, and either way the half-made form takes every component, timer and widget with it.
#include "window/Unit1.h"

#include "platform/classes/ComponentStream.h"
#include "platform/classes/FormStreamReader.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/system/SystemTimer.h"

#include <QApplication>

#include <cstdlib>

namespace {

// Thrown out of a form whose tree was read whole, so that the constructor's own work on the
// finished form (which needs the show's components) is not run on a tree of any shape.
struct TreeBuilt { };

std::span<const uint8_t> gInput;

size_t CreatedComponents(const ObjectRecord& Record)
{
    size_t count = 0;
    for (const ObjectRecord& child : Record.Children)
        count += ((child.Flags & ofInherited) ? 0 : 1) + CreatedComponents(child);
    return count;
}

void ReadInput(TCustomForm& Form)
{
    FormStreamReader().ReadRoot(Form, gInput);
    if (size_t(Form.ComponentCount()) != CreatedComponents(ParseComponentStream(gInput)))
        std::abort();
    throw TreeBuilt {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "form_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    TCustomForm::SetDescriptionReaderForTesting(ReadInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    gInput = std::span(Data, Size);
    const qsizetype widgets = QApplication::allWidgets().size();
    try {
        const TForm1 form(nullptr);
        std::abort();  // the reader above never lets the constructor finish
    } catch (const TreeBuilt&) {
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
        // A picture the bitmap decoder refuses, with the message the user sees.
    } catch (const EOutOfResources&) {
        // A picture too large to hold, likewise.
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (SystemTimer::LiveCount() != 0 || QApplication::allWidgets().size() != widgets)
        std::abort();
    return 0;
}
