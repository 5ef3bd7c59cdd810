#!/usr/bin/python3
# What a screen reader finds on the accessibility bus itself, state by state: the program
# runs in a real X window (Xvfb) with a session bus and at-spi2-core, and this walks the
# bus's tree of its windows as a reader does (pyatspi), not Qt's own tree inside the
# program. It fails on an unnamed control, a role that is not the control's, a missing
# state or value, a part that acts on a click and that no key reaches, a window named only
# by the program, and a Tab lap that differs from the Shift+Tab lap.
#
#   revisar_bus.py <quilvano> <parte>        one part of the states below
#   revisar_bus.py --partes                  the names of the parts
#
# Run it through revisar_bus.sh, which starts the X server and the session bus.

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# pyatspi and GLib come in main(): listing the parts needs neither.
pyatspi = None
GLib = None

PROGRAMA = "Quilvano"


# ---- The states ----
#
# Each: a name, the program's options, what to do once it shows (pulsar: press a control
# found by its name through the bus; teclas: keys; esperar), the language, and whether
# its window's Tab lap is compared with its Shift+Tab lap, and whether a popup opens (it is
# walked where the focus went).

def estado(nombre, opciones, acciones=(), idioma="es", vuelta=False, emergente=False, pestanas=(), precios=False):
    return {"nombre": nombre, "opciones": opciones, "acciones": list(acciones), "idioma": idioma, "vuelta": vuelta,
            "emergente": emergente, "pestanas": list(pestanas), "precios": precios}


def todos():
    e = []
    for v in ("recinto", "medicion"):
        e.append(estado(v, ["--ejemplos", "--vista", v]))
    for p in ("decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"):
        e.append(estado("análisis: " + p, ["--ejemplos", "--vista", "analisis", "--pestana", p]))
    for d in ("plano", "comparar", "antes"):
        e.append(estado("diseño: " + d, ["--ejemplos", "--diseno", d]))
    for pro, vista in (("aereo", "medicion"), ("aereo", "analisis"), ("impacto", "medicion"), ("oficina", "analisis")):
        e.append(estado("aislamiento: %s, %s" % (pro, vista), ["--pro", pro, "--vista", vista]))
    for s in ("antes", "campo", "sonando", "terminada"):
        opciones = ["--ejemplos", "--vista", "medicion", "--simular", s]
        if s != "antes":
            opciones.append("--toma")
        e.append(estado("toma: " + s, opciones))
    e.append(estado("guía de la medición", ["--ejemplos", "--vista", "medicion", "--simular", "guia"]))
    e.append(estado("ruido en vivo", ["--ejemplos", "--vista", "medicion", "--simular", "ruido"]))
    # The measurement view after planning: what Tab reaches forward, Shift+Tab reaches back.
    e.append(estado("medición tras el plan", ["--ejemplos", "--vista", "medicion", "--simular", "plan-listo"], vuelta=True))
    # The measured sample's quotation has lines: each price is read, each line's menu told apart.
    e.append(estado("cotización", ["--ejemplos", "--medido", "--salidas", "cotizacion"], precios=True))
    # The price editor of a quotation row, opened from its stop by the keyboard.
    e.append(estado("cotización: precio", ["--ejemplos", "--medido", "--salidas", "cotizacion"],
                    [("enfocar", "Precio unitario"), ("teclas", ["Return"])]))
    e.append(estado("exportar", ["--ejemplos", "--salidas", "exportar"]))
    e.append(estado("un formulario", ["--ejemplos", "--modal", "forma"]))
    e.append(estado("catálogo", ["--ejemplos", "--catalogo"]))
    e.append(estado("material de una cara", ["--ejemplos", "--modal", "catalogo"]))
    for panel in ("proyecto", "capas", "biblioteca", "historial"):
        e.append(estado("panel: " + panel, ["--ejemplos", "--panel", panel]))
    # The selection cards with tabs, the position card and the card torn off.
    tabs = {"posicion1": ("Tomas", "Distancias", "Plan"),
            "superficies": ("Caras", "Reverberación"), "cara-norte": ("Material", "Superficies"), "cota": ("Cota", "Capa")}
    for s in ("bocina-A", "posicion1", "posiciones", "superficies", "cara-norte", "vertice0", "cota"):
        e.append(estado("selección: " + s, ["--ejemplos", "--medido", "--vista", "recinto", "--seleccion", s],
                        pestanas=tabs.get(s, ())))
    e.append(estado("selección: bocina-A, otra pestaña",
                    ["--ejemplos", "--medido", "--vista", "recinto", "--seleccion", "bocina-A", "--pestana-tarjeta", "1"]))
    e.append(estado("tarjeta suelta", ["--ejemplos", "--abertura", "--tarjeta-suelta"], pestanas=("Medidas", "Material")))
    # The project colour palette, opened from its tab's dot.
    e.append(estado("paleta de colores", ["--ejemplos"], [("pulsar", "Color del proyecto")], emergente=True))
    e.append(estado("inicio", []))
    for paso in ("trabajo", "nuevo", "plantilla", "importar", "vacio"):
        e.append(estado("proyecto nuevo: " + paso, ["--inicio-paso", paso]))
    e.append(estado("primera vez", ["--primera-vez"]))
    for s in ("general", "apariencia", "proyectos", "audio", "microfono", "medicion", "objetivos", "normas", "catalogo",
              "cotizacion", "informe", "marca", "atajos", "datos"):
        e.append(estado("ajustes: " + s, ["--ajustes", s]))
    # The same in English.
    e.append(estado("recinto", ["--ejemplos", "--vista", "recinto"], idioma="en"))
    e.append(estado("diseño: plano", ["--ejemplos", "--diseno", "plano"], idioma="en"))
    e.append(estado("aislamiento: aereo, medicion", ["--pro", "aereo", "--vista", "medicion"], idioma="en"))
    e.append(estado("cotización", ["--ejemplos", "--medido", "--salidas", "cotizacion"], idioma="en", precios=True))
    e.append(estado("selección: posicion1", ["--ejemplos", "--medido", "--vista", "recinto", "--seleccion", "posicion1"],
                    idioma="en"))
    return e


# At most this many states a part, so that one stays well under a minute on a busy
# machine (a start costs a few seconds on two cores, and ten or more when every core is
# taken: four states a part came to the minute there).
POR_PARTE = 2


def partes():
    n = len(todos())
    return ["%d" % (i + 1) for i in range((n + POR_PARTE - 1) // POR_PARTE)]


def estadosDe(parte):
    i = int(parte) - 1
    return todos()[i * POR_PARTE:(i + 1) * POR_PARTE]


# ---- Reading the bus ----

def nombre(a):
    try:
        return (a.name or "").strip()
    except Exception:
        return ""


def rol(a):
    try:
        return a.getRole()
    except Exception:
        return pyatspi.ROLE_INVALID


def estados(a):
    try:
        return a.getState()
    except Exception:
        return None


def hijos(a):
    try:
        return [a.getChildAtIndex(i) for i in range(a.childCount)]
    except Exception:
        return []


def acciones(a):
    try:
        act = a.queryAction()
    except Exception:
        return []
    return [act.getName(i) for i in range(act.nActions)]


def texto(a):
    try:
        t = a.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def tieneValor(a):
    try:
        a.queryValue()
        return True
    except Exception:
        return False


def tamano(a):
    try:
        e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.width, e.height
    except Exception:
        return 0, 0


def nombreDeRol(a):
    try:
        return a.getRoleName()
    except Exception:
        return "?"


def lugarEnPantalla(a):
    try:
        e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return "(%d, %d) %d × %d" % (e.x, e.y, e.width, e.height)
    except Exception:
        return "?"


def describir(a, camino):
    return "%s «%s» (%s)" % (nombreDeRol(a), nombre(a), " > ".join(camino))


def aplicacion():
    escritorio = pyatspi.Registry.getDesktop(0)
    for app in hijos(escritorio):
        if app is not None and nombre(app) == PROGRAMA:
            return app
    return None


def ventanasVisibles(app):
    return [w for w in hijos(app) if w is not None and estados(w) is not None and estados(w).contains(pyatspi.STATE_SHOWING)]


ACCIONES_DE_CLIC = {"Press", "Toggle", "Activate", "press", "click", "toggle", "activate", "ShowMenu"}


def roles():
    """The role sets, once pyatspi is loaded."""
    global ROLES_SIN_CONTROL, TEXTOS, CON_VALOR
    # Roles a control that acts or takes the focus may not have: a reader says nothing of
    # what it does.
    ROLES_SIN_CONTROL = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_REDUNDANT_OBJECT,
                         pyatspi.ROLE_INVALID}
    # A read-out the keys stop on (the checks before a take) reads as a text; one that acts
    # must say what it does.
    TEXTOS = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC}
    CON_VALOR = {pyatspi.ROLE_SLIDER, pyatspi.ROLE_DIAL, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PROGRESS_BAR,
                 pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LEVEL_BAR}


def valorDeDesplegable(a):
    """What a drop-down says it holds: its text, or the name of its chosen entry."""
    t = texto(a).strip()
    if t:
        return t
    for h in hijos(a):
        st = estados(h)
        if h is not None and st is not None and st.contains(pyatspi.STATE_SELECTED) and nombre(h):
            return nombre(h)
    return ""


def esBarraDeTitulo(a, ventana):
    """Qt hands a title bar out as a text named as its window."""
    r = rol(a)
    return r == pyatspi.ROLE_TITLE_BAR or (r == pyatspi.ROLE_TEXT and nombre(a) and nombre(a) == nombre(ventana))


def faltasDePestanas(ventanas, nombres):
    """Each of a card's tabs, drawn with these names, is a page tab a key reaches, one chosen."""
    faltas = []
    elegidas = 0
    for n in nombres:
        hallados = sum((buscarTodos(w, n) for w in ventanas), [])
        tabs = [a for a in hallados if rol(a) == pyatspi.ROLE_PAGE_TAB]
        if not tabs:
            faltas.append("the card's tab «%s» is no page tab on the bus (%s)"
                          % (n, ", ".join(nombreDeRol(a) for a in hallados) or "nothing by that name"))
            continue
        st = estados(tabs[0])
        if not st.contains(pyatspi.STATE_FOCUSABLE):
            faltas.append("the card's tab «%s» takes no focus" % n)
        if not st.contains(pyatspi.STATE_SELECTABLE):
            faltas.append("the card's tab «%s» has no selected state" % n)
        if st.contains(pyatspi.STATE_SELECTED):
            elegidas += 1
    if not faltas and elegidas != 1:
        faltas.append("%d of the card's tabs read as the chosen one" % elegidas)
    return faltas


def faltasDePrecios(ventanas, rotulo):
    """Every unit price of the quotation is read with its figure, not only as its caption."""
    paradas = []

    def recorrer(a, profundidad=0):
        st = estados(a)
        if a is None or profundidad > 40 or st is None or not st.contains(pyatspi.STATE_SHOWING):
            return
        if nombre(a).startswith(rotulo) and st.contains(pyatspi.STATE_FOCUSABLE):
            paradas.append(a)
        for h in hijos(a):
            recorrer(h, profundidad + 1)

    for w in ventanas:
        recorrer(w)
    if not paradas:
        return ["no unit price of the quotation is on the bus"]
    return ["a unit price is read without its figure: %s «%s»" % (nombreDeRol(a), nombre(a))
            for a in paradas if not any(m in nombre(a) for m in ("$", "€", "£", "¥"))]


def buscarTodos(a, cual, profundidad=0):
    if a is None or profundidad > 40:
        return []
    st = estados(a)
    if st is None or not st.contains(pyatspi.STATE_SHOWING):
        return []
    hallados = [a] if nombre(a) == cual else []
    for h in hijos(a):
        hallados += buscarTodos(h, cual, profundidad + 1)
    return hallados


def faltasEn(ventana):
    """What a reader would read wrong in one window."""
    faltas = []
    vistos = [0]
    # A painted part that acts on a click is reached by keys when it, or what holds it
    # (a set of keys moved through with the arrows), takes the focus.

    def recorrer(a, camino, enfocable_arriba, en_barra=False):
        if a is None:
            return
        st = estados(a)
        if st is None or not st.contains(pyatspi.STATE_SHOWING):
            return
        r = rol(a)
        n = nombre(a)
        aqui = camino + ["%s «%s»" % (nombreDeRol(a), n[:40])]
        enfocable = st.contains(pyatspi.STATE_FOCUSABLE)
        acts = [x for x in acciones(a) if x in ACCIONES_DE_CLIC]
        ninos = hijos(a)
        control = enfocable or bool(acts)
        ancho, alto = tamano(a)
        if control:
            vistos[0] += 1
            if not n:
                faltas.append("no name: " + describir(a, camino))
            # A window's content or a list that holds the focus for its parts is a container;
            # a leaf, or a part that acts, must say what it is.
            if (r in ROLES_SIN_CONTROL and (not ninos or acts)) or (r in TEXTOS and acts):
                faltas.append("not a control's role: " + describir(a, camino))
            # The buttons of a window's title bar are the window manager's keys' business.
            if acts and not enfocable and not enfocable_arriba and not en_barra:
                faltas.append("acts on a click, no key reaches it: " + describir(a, camino))
            if r == pyatspi.ROLE_PAGE_TAB and not st.contains(pyatspi.STATE_SELECTABLE):
                faltas.append("tab without a selected state: " + describir(a, camino))
            if r == pyatspi.ROLE_COMBO_BOX and not valorDeDesplegable(a):
                faltas.append("drop-down without its value: " + describir(a, camino))
            if r in CON_VALOR and not tieneValor(a):
                faltas.append("no value: " + describir(a, camino))
        for h in ninos:
            recorrer(h, aqui, enfocable_arriba or enfocable, en_barra or esBarraDeTitulo(a, ventana))

    recorrer(ventana, [], False)
    if vistos[0] == 0:
        faltas.append("no control found at all in " + describir(ventana, []))
    return faltas


def nombreDeVentana(w):
    n = nombre(w)
    if not n or n == PROGRAMA:
        return ["window named only by the program: " + describir(w, [])]
    return []


# ---- Keys and focus ----

_foco = [None]


def _alEnfocar(evento):
    if evento.detail1:
        _foco[0] = evento.source


def bombear(segundos):
    fin = time.monotonic() + segundos
    contexto = GLib.MainContext.default()
    while time.monotonic() < fin:
        while contexto.pending():
            contexto.iteration(False)
        time.sleep(0.01)


TECLAS = {"Tab": 23, "Return": 36, "Escape": 9, "Shift": 50, "space": 65, "Right": 114, "Left": 113, "Down": 116,
          "Up": 111}


def tecla(nombreDeTecla, mayusculas=False):
    if mayusculas:
        pyatspi.Registry.generateKeyboardEvent(TECLAS["Shift"], None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(TECLAS[nombreDeTecla], None, pyatspi.KEY_PRESSRELEASE)
    if mayusculas:
        pyatspi.Registry.generateKeyboardEvent(TECLAS["Shift"], None, pyatspi.KEY_RELEASE)
    bombear(0.12)


def clave(a):
    if a is None:
        return None
    partes = []
    b = a
    try:
        while b is not None and rol(b) not in (pyatspi.ROLE_APPLICATION,):
            partes.append("%s:%s:%d" % (nombreDeRol(b), nombre(b), b.getIndexInParent()))
            b = b.parent
    except Exception:
        pass
    return " < ".join(partes)


def vuelta(mayusculas, tope=160):
    """The stops a full lap of Tab (or Shift+Tab) visits, from where the focus is."""
    inicio = clave(_foco[0])
    vistas = []
    for _ in range(tope):
        tecla("Tab", mayusculas)
        k = clave(_foco[0])
        if k is None:
            continue
        if k == inicio or (vistas and k == vistas[0]):
            break
        vistas.append(k)
        if inicio is None:
            inicio = k
    # Where the lap started is one of its stops too.
    if inicio is not None and inicio not in vistas:
        vistas.append(inicio)
    return vistas


def faltasDeLaVuelta():
    adelante = vuelta(False)
    atras = vuelta(True)
    faltas = []
    solo_adelante = [k for k in adelante if k not in atras]
    solo_atras = [k for k in atras if k not in adelante]
    for k in solo_atras:
        faltas.append("Shift+Tab reaches it, Tab does not: " + k.split(" < ")[0])
    for k in solo_adelante:
        faltas.append("Tab reaches it, Shift+Tab does not: " + k.split(" < ")[0])
    if not adelante:
        faltas.append("Tab reaches nothing")
    return faltas


def raizDe(a):
    """The top of what holds `a`: a window of the program, or a popup no window lists."""
    try:
        while a is not None:
            padre = a.parent
            if padre is None or rol(padre) == pyatspi.ROLE_APPLICATION or a.getIndexInParent() < 0:
                return a
            a = padre
    except Exception:
        return None
    return None


def buscar(a, cual, profundidad=0):
    if a is None or profundidad > 40:
        return None
    st = estados(a)
    if st is None or not st.contains(pyatspi.STATE_SHOWING):
        return None
    if nombre(a).startswith(cual):
        return a
    for h in hijos(a):
        hallado = buscar(h, cual, profundidad + 1)
        if hallado is not None:
            return hallado
    return None


def actuar(app, accion):
    que, dato = accion
    if que == "teclas":
        for t in dato:
            tecla(t)
        bombear(0.6)
        return None
    for w in ventanasVisibles(app):
        a = buscar(w, dato)
        if a is None:
            continue
        if que == "pulsar":
            act = a.queryAction()
            for i in range(act.nActions):
                if act.getName(i) in ACCIONES_DE_CLIC:
                    act.doAction(i)
                    break
        else:
            a.queryComponent().grabFocus()
        bombear(0.8)
        return None
    return "nothing named «%s» to act on" % dato


# ---- Running the program ----

def esperarVentana(proceso, plazo=25):
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        if proceso.poll() is not None:
            return None
        app = aplicacion()
        if app is not None and ventanasVisibles(app):
            return app
        bombear(0.2)
    return None


def revisar(programa, e):
    carpeta = tempfile.mkdtemp(prefix="quilvano-bus.")
    entorno = dict(os.environ)
    entorno.update({
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "QUILVANO_CARPETA": carpeta,
        "HOME": carpeta,
        "XDG_CONFIG_HOME": os.path.join(carpeta, "config"),
        "XDG_DATA_HOME": os.path.join(carpeta, "datos"),
        "LANGUAGE": e["idioma"],
        "LANG": "es_ES.UTF-8" if e["idioma"] == "es" else "en_US.UTF-8",
        # No sound server: the checks before measuring stop the start, whatever the machine has.
        "PULSE_SERVER": "unix:/nonexistent/quilvano-sin-servidor",
    })
    salida = open(os.path.join(carpeta, "salida.txt"), "wb")
    proceso = subprocess.Popen([programa] + e["opciones"], env=entorno, stdout=salida, stderr=subprocess.STDOUT,
                               cwd=carpeta, start_new_session=True)
    faltas = []
    _foco[0] = None
    try:
        app = esperarVentana(proceso)
        if app is None:
            with open(os.path.join(carpeta, "salida.txt"), "rb") as f:
                dicho = f.read().decode(errors="replace")
            return ["the program showed no window on the bus: " + dicho[-400:]]
        # Animations and the first layout settle.
        bombear(1.5)
        for accion in e["acciones"]:
            problema = actuar(app, accion)
            if problema:
                faltas.append(problema)
        ventanas = ventanasVisibles(app)
        for w in ventanas:
            faltas += nombreDeVentana(w)
            faltas += faltasEn(w)
        # A popup is no child of the program on the bus: a reader finds it through the focus.
        emergente = raizDe(_foco[0])
        if emergente is not None and clave(emergente) not in [clave(w) for w in ventanas]:
            faltas += faltasEn(emergente)
        elif e["emergente"]:
            faltas.append("the popup is not on the bus: the focus stayed in a window (%s)" % clave(_foco[0]))
        if e["precios"]:
            faltas += faltasDePrecios(ventanas, "Precio unitario" if e["idioma"] == "es" else "Unit price")
        if e["pestanas"]:
            faltas += faltasDePestanas(ventanas, e["pestanas"])
        if e["vuelta"]:
            faltas += faltasDeLaVuelta()
    finally:
        try:
            os.killpg(proceso.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proceso.wait()
        salida.close()
        shutil.rmtree(carpeta, ignore_errors=True)
    return faltas


def main():
    if sys.argv[1:] == ["--partes"]:
        print(" ".join(partes()))
        return 0
    if len(sys.argv) != 3:
        print(__doc__ or "revisar_bus.py <quilvano> <parte>", file=sys.stderr)
        return 2
    programa, parte = os.path.abspath(sys.argv[1]), sys.argv[2]
    lista = estadosDe(parte)
    if not lista:
        print("no such part: " + parte, file=sys.stderr)
        return 2
    global pyatspi, GLib
    import pyatspi as modulo
    from gi.repository import GLib as bucle
    pyatspi, GLib = modulo, bucle
    roles()
    pyatspi.Registry.registerEventListener(_alEnfocar, "object:state-changed:focused")
    malos = 0
    for e in lista:
        t = time.monotonic()
        faltas = revisar(programa, e)
        titulo = "%s%s" % (e["idioma"] + ": " if e["idioma"] != "es" else "", e["nombre"])
        if faltas:
            malos += 1
            print("FAIL  %s (%.1f s)" % (titulo, time.monotonic() - t))
            for f in faltas:
                print("      " + f)
        else:
            print("PASS  %s (%.1f s)" % (titulo, time.monotonic() - t))
        sys.stdout.flush()
    print("bus: %d states read right, %d wrong" % (len(lista) - malos, malos))
    return 1 if malos else 0


if __name__ == "__main__":
    sys.exit(main())
