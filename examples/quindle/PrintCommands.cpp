/*
 * Hands out, through one exported C function, a static table that pairs the printer-name lister
 * with a print routine.
 */
#include "PrintCommands.h"

#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"

namespace {

TZORPrintOutcome Print(TZORLabelVCL& label)
{
    label.ResetPrinter();
    label.Print();
    label.WaitForPrint();
    return label.GetLastPrintOutcome();
}

const zor::tool::TPrintCommands Commands { zor::PrinterNames, Print };

} // namespace

// extern "C" keeps this name unmangled, so it matches PrintCommandsSymbol when looked up by name.
extern "C" __attribute__((visibility("default"))) const zor::tool::TPrintCommands* quindle_print_commands()
{
    return &Commands;
}
