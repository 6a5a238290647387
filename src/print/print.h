// Printing: what it offers the rest of the program.
//
//   printer_settings.h  the sheet, the port, the page line counter, the four
//                       printer sequences and the settings text
//   printer_format.h    a format laid out in memory, its sections, the
//                       standard listing
//   format_values.h     the values a format's codes pour in
//   page_image.h        a record poured into a format
//   print_engine.h      a page image printed, byte for byte, through a PrinterIo
//   printer_port.h      the printer files LPT1 and LPT2
//   printing.h          the Print menu and the printing of records, for the
//                       application and the hooks it installs
#pragma once

#include "print/format_values.h"
#include "print/page_image.h"
#include "print/print_engine.h"
#include "print/printer_format.h"
#include "print/printer_port.h"
#include "print/printer_settings.h"
#include "print/printing.h"
