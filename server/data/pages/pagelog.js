// Shared by the test pages: tells the test server what the program did to a page
// ("/test/pagelog"), shows it on the page, and wraps the calls of the bridge.
(function () {
  var seite = document.documentElement.getAttribute('data-seite') || 'unbekannt';

  function zeige(text) {
    var liste = document.getElementById('protokoll');
    if (!liste) return;
    var eintrag = document.createElement('li');
    eintrag.textContent = text;
    liste.appendChild(eintrag);
  }

  // sendBeacon survives the page's end (CloseWindow, a new navigation).
  window.seitenLog = function (ereignis, angabe) {
    var detail = angabe === undefined ? '' : String(angabe);
    var form = 'page=' + encodeURIComponent(seite) + '&event=' + encodeURIComponent(ereignis) +
      '&detail=' + encodeURIComponent(detail);
    var gesendet = false;
    if (navigator.sendBeacon) {
      gesendet = navigator.sendBeacon('/test/pagelog',
        new Blob([form], { type: 'application/x-www-form-urlencoded' }));
    }
    if (!gesendet) {
      var anfrage = new XMLHttpRequest();
      anfrage.open('POST', '/test/pagelog', true);
      anfrage.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded');
      anfrage.send(form);
    }
    zeige(detail === '' ? ereignis : ereignis + ' ' + detail);
  };

  // A page function the program calls: logged as "<name> got <argument>".
  window.programmFunktion = function (name, ergebnis) {
    return function (argument) {
      seitenLog(name + ' got', argument);
      return ergebnis === undefined ? undefined : ergebnis(argument);
    };
  };

  // A method of window.external; its result is logged and shown.
  window.extern = function (methode) {
    var argumente = Array.prototype.slice.call(arguments, 1);
    if (!window.external || typeof window.external[methode] !== 'function') {
      seitenLog(methode + ' fehlt');
      return undefined;
    }
    seitenLog(methode + ' gerufen', argumente.join(', '));
    var ergebnis;
    try {
      ergebnis = window.external[methode].apply(window.external, argumente);
    } catch (fehler) {
      // Said before it goes on up: a test that waits in vain sees why.
      seitenLog(methode + ' warf', fehler && fehler.message);
      throw fehler;
    }
    seitenLog(methode + ' ergab', ergebnis);
    return ergebnis;
  };

  window.titelBefehl = function (befehl) {
    seitenLog('Titel', befehl);
    document.title = befehl;
  };

  window.addEventListener('load', function () { seitenLog('geladen', location.pathname); });
})();
