#pragma once
// Registers the window and dialog classes of the inventory folder in the
// window registry (controls/windows.h) under their class names, so that any
// folder opens them by name:
//   "_LOCATIONCODE"      the new-location dialog, centred; leaves the code in
//                        DialogText on OK
//   "STOCKLEVELS"        the viewer of another location's stock levels, over
//                        the file named in DialogText
//   "LEVELSSORTDIALOG", "LEVELSFINDDIALOG"
//                        the viewer's sort dialog (TableWindowArgs: the
//                        viewer's table, which it does not use) and find
//                        dialog, centred over the viewer, whose table they
//                        work on
//   "BIGBROWSERWIN"      the inventory browser over the inventory window's
//                        table (BrowserWindowArgs, inventory/inventorybrowser.h)
//   "INVENTORYFIND"      the item find dialog, centred (TableWindowArgs: the
//                        caller's table; DialogText and DialogNumber as the
//                        dialog reads them)
//   "SUPPLIERFINDDIALOG" the supplier find dialog over the caller's table
//                        (TableWindowArgs), centred
//   "FOTOWIN"            the photo viewer over the caller's server
//                        (PhotoViewerArgs), centred, on the picture file given
//   "INVWIN"             the inventory window over the active inventory
//                        (InventoryWindowArgs; it takes the table over)
//   "SORTDIALOG", "INVENTORYFLAGS"
//                        the inventory tools over the caller's table
//                        (TableWindowArgs), centred (inventory/invtools.h)
//   "MANUALSHIPMENT", "MANUALADJUST", "PCADJUST"
//                        the stock entry dialogs over the caller's table,
//                        centred (inventory/invstock.h)
//   "AADJUST"            the batch count window over the work table
//                        (TableWindowArgs), centred (inventory/invcount.h)
//   "INVENTORYDEPT", "INVENTORYCATS"
//                        the department and category lists over the
//                        caller's item table, centred (inventory/invlists.h)
// Called once when the program starts (app/wiring.h).
void registerInventoryWindows();
