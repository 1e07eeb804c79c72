#pragma once

// The program's window messages, grouped by the window that receives them. Every message number
// is defined here and nowhere else, so two receivers never come to share one by accident.

#include "platform/WinTypes.h"

// ---- Any window that starts a request of the global request service (app/RequestService.h).
inline constexpr UINT UM_REQUESTDATA = WM_USER + 3;
inline constexpr UINT UM_REQUESTDONE = WM_USER + 5;

// ---- The owner of a vacancy and price check (offers/NewXmlAvailabilityAndPriceChecker.h).
// The check's answer is kept (posted; lParam an SVacancyCheckReply payload). Its failures come
// as UM_REQUESTDONE with the same payload.
inline constexpr UINT UM_CHECKRESULT = WM_USER + 6;
// Progress of the check (sent; wParam the value, lParam 0).
inline constexpr UINT UM_CHECKPROGRESS = WM_USER + 7;

// ---- The main window.
// The customer tab strip selected another tab (sent; parameters unused).
inline constexpr UINT UM_TABCHANGED = WM_USER + 1;
// Ask the agent a new name for the current customer tab (parameters 0).
inline constexpr UINT UM_RENAMECUSTOMERTAB = WM_USER + 11;
// Booking parameters for the booking mask of the current tab (sent): wParam 0 or 1 when they are
// in g_strResponse, else a const CString* valid during the call; lParam the offer type (1 the
// parameters name it, 2 no new parameters, else a travel-type code). The frame starts no request
// of the global request service with itself as the answer window, so no UM_REQUESTDATA (the same
// number) ever reaches it: jobs of the frame that want no answer run with no window.
inline constexpr UINT UM_OFFERTOBOOKINGMASK = WM_USER + 3;
// Close the terminal booking mask (sent by the mask).
inline constexpr UINT UM_CLOSEMASKREQUEST = WM_USER + 12;
// Hand-over of a protocol URL (app/ProtocolUrl.h): lParam carries the URL as an owned CString.
inline constexpr UINT WM_VRWEBSTART = WM_USER + 13;
inline constexpr UINT WM_WEBSTART = WM_USER + 15;
inline constexpr UINT WM_WEBMW = WM_USER + 16;
// Close the current tab's overlay, sub-page or tab (posted, parameters 0).
inline constexpr UINT UM_CLOSETABREQUEST = WM_USER + 17;
// Open the settings tab: the tab strip's settings button, search bars, grids (parameters 0).
inline constexpr UINT UM_OPENSETTINGS = WM_USER + 18;
// Open or re-target the rental-car tab (sent; wParam points to two CStrings, valid during the
// call: the car-rental key and the pick-up place).
inline constexpr UINT UM_RENTALCARTAB = WM_USER + 28;
// Build the trip page of the ServiceCenter (sent; wParam the export type, lParam 0).
inline constexpr UINT UM_GENERATEPAGINAR = WM_USER + 22;
// A request of the desk application (posted by the drop-folder watcher; lParam the request text
// as an owned CString).
inline constexpr UINT UM_EXTERNALSEARCHREQUEST = WM_USER + 0x7F12;
// Open a customer tab: to the main frame wParam 1 (a new tab), to the tab strip wParam 2 (rename
// the selected tab); lParam points to the name (a CString, valid during the sent call).
inline constexpr UINT UM_OPENCUSTOMERTAB = WM_USER + 40;
// Open or re-target the web tab (sent; wParam points to two CStrings, valid during the call:
// the URL and the tab label).
inline constexpr UINT UM_OPENWEBTAB = WM_USER + 44;

// ---- The customer tab strip.
// The close button on the selected tab was clicked (posted by the tab control, parameters 0).
inline constexpr UINT UM_TABCLOSEBUTTON = WM_USER + 11;
// Texts of the update download for the status bar and the message box.
inline constexpr UINT UM_UPDATE_STATUSTEXT = WM_USER + 0x300;
inline constexpr UINT UM_UPDATE_MESSAGE = WM_USER + 0x301;

// ---- A search bar.
// An edit field of the bar lost the focus (posted; wParam the field's notify id, lParam 0).
inline constexpr UINT UM_CHILDNOTIFY = WM_USER + 2;
// Load a booking into the terminal booking mask (sent; wParam 0, lParam a const CString* of
// booking parameters valid during the call).
inline constexpr UINT UM_BOOKINGHANDOVER = WM_USER + 17;
// Start the search of a grid kind (posted or sent; wParam the kind, 0 regions; lParam 0).
inline constexpr UINT UM_STARTSEARCH = WM_USER + 18;
// Hand an offer to a reservation system or booking mask (sent; wParam the export type, lParam a
// const CString* of export parameters valid during the call).
inline constexpr UINT UM_CRSEXPORTREQUEST = WM_USER + 20;
// Show a web page instead of a search (sent; wParam the page number, lParam a const CString* URL
// valid during the call).
inline constexpr UINT UM_SHOWWEBPAGE = WM_USER + 21;
// The regions grid chose a region (posted; wParam 0, lParam an owned CString
// "<region id>;<travel destination>;<country reference>"): the bar searches its hotels.
inline constexpr UINT UM_REGIONCHOSEN = WM_USER + 11;
// A tag store changed (posted to its listener windows, the hotels grid among them; wParam 0,
// lParam the change code: 1 icons, 2 order, 4 and 8 taggings, 7 defined tags).
inline constexpr UINT UM_TAGSCHANGED = WM_USER + 128;
// The hotels grid chose a hotel (posted; wParam 0, lParam an owned SHotelChoice of
// search/SearchChain.h: key, caption, country reference, tour operators): the bar searches its
// offers.
inline constexpr UINT UM_HOTELCHOSEN = WM_USER + 12;
// An attribute dialog closed (posted to the bar; wParam 0 hotel attributes confirmed,
// 1 object attributes confirmed, 3 closed; the bits are read from the dialog).
inline constexpr UINT UM_ATTRIBUTESCLOSED = WM_USER + 22;
// The hotel-tag search dialog closed (posted to the bar).
inline constexpr UINT UM_TAGSEARCHCLOSED = WM_USER + 37;
// The extended hotel search was confirmed (posted to the bar; no parameters).
inline constexpr UINT UM_HOTELSEARCHOK = WM_USER + 42;
// The extended hotel search was cancelled (posted to the bar; no parameters).
inline constexpr UINT UM_HOTELSEARCHCLOSED = WM_USER + 43;
// A grid asks for the information page of a row (posted; wParam 0, lParam an owned CString of
// the page's parameters).
inline constexpr UINT UM_ROWINFOPAGE = WM_USER + 15;
// The hotels grid asks the bar to show the ServiceCenter tab (posted; no parameters).
inline constexpr UINT UM_SHOWSERVICECENTER = WM_USER + 24;
// The hotels grid asks for the image-clip page of a hotel (posted; wParam 0, lParam an owned
// CString of the page's parameters).
inline constexpr UINT UM_IMAGECLIPPAGE = WM_USER + 27;
// A grid view's map button (sent; wParam the grid kind, lParam 0): the bar opens or closes the map.
inline constexpr UINT UM_MAPBUTTON = WM_USER + 0x13;
// ---- A search bar, from the offers grid. Payloads are owned (platform/MessagePayload.h); the
// offer hand-overs carry an SOfferHandOver (grids/ui/GridView3.h): the tour operator and hotel
// code of the row and the chosen offer with its booking parameters.
// The chosen row's duration (wParam, days) and departure (lParam, seconds) for the rental-car dialog.
inline constexpr UINT UM_OFFERDATES = WM_USER + 0x0D;
// A page beside the offers (posted; wParam 0 departure-airport information, 3 the tour operator's
// dates page; lParam an owned CString of the page's parameters).
inline constexpr UINT UM_OFFERPAGE = WM_USER + 0x0E;
// The vacancy check of an offer (posted; lParam an owned SOfferHandOver).
inline constexpr UINT UM_VACANCYCHECK = WM_USER + 0x10;
// The kill-rule administration of an offer (sent; lParam a const CString* of booking parameters).
inline constexpr UINT UM_KILLRULEADMIN = WM_USER + 0x17;
// Show the ServiceCenter workspace (posted; parameters 0).
inline constexpr UINT UM_SERVICECENTERWORKSPACE = WM_USER + 0x18;
// A comparison of the offer of a row (posted; wParam 1 price, 2 product, 3 product as XML,
// 4 product from a double click; lParam the row).
inline constexpr UINT UM_OFFERCOMPARISON = WM_USER + 0x19;
// The price calculation page (posted; lParam an owned CString of booking parameters).
inline constexpr UINT UM_PRICECALCULATION = WM_USER + 0x1E;
// The vacancy check of an offer with its alternatives (posted; lParam an owned SOfferHandOver).
inline constexpr UINT UM_MULTIVACANCYCHECK = WM_USER + 0x20;
// The offers grid's ServiceCenter transfer of its selected rows (posted; lParam an owned
// std::vector<SServiceCenterOffer> (grids/ui/GridView3.h)).
inline constexpr UINT UM_SERVICECENTEROFFERS = WM_USER + 0x27;
// A click on one of the bar's buttons or radio buttons (posted or sent; wParam the control id).
inline constexpr UINT UM_BARCLICK = WM_USER + 0x7F13;

// ---- The owner of a browser view (ui/ui/KLHtmlView.h): a search bar, a popup frame, the main frame.
// A title command or the page's KLVRRESULT answer (sent; wParam the view's command id, or 0 to
// the parent; lParam a const CString* valid during the call).
inline constexpr UINT UM_TITLECOMMAND = WM_USER + 4;
// The page called window.external.SendMessage or Pray (sent; wParam 0; lParam a const CString*
// valid during the call).
inline constexpr UINT UM_EXTERNALMSG = WM_USER + 33;

// ---- Private targets of headless services (never sent to a window).
// The request service's worker hands its outcome to the UI thread.
inline constexpr UINT UM_REQUEST_OUTCOME = WM_USER + 0x7F03;
// The application's notices travel to the UI thread.
inline constexpr UINT UM_APPNOTICE = WM_USER + 0x7F10;
// A later start asks the running instance to bring its main window to the front.
inline constexpr UINT UM_ACTIVATE_MAIN_WINDOW = WM_USER + 0x7F11;
