#!/usr/bin/python3
"""The gestures of medir_en_la_ventana.sh, which gives this a display and a session bus.

A gesture's figure is the main thread's CPU (schedstat, in ns; the clock ticks of
utime+stime are printed beside it, at 10 ms a tick) from before the xdotool command until
the thread has not run for 300 ms, counted to the end of its last run. Controls are found
by their names on the accessibility bus in a run of the program's own, with the same
options; the measuring run has the bus off, and the window in the same place and size.
"""

import argparse
import array
import math
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICK = os.sysconf("SC_CLK_TCK")
ANCHO, ALTO = 1180, 760  # the benchmarks' study window
pyatspi = None
GLib = None


# ---- The main thread, read from /proc ----

def cpu(pid):
    """Seconds the main thread has run (schedstat), and its utime+stime in seconds."""
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        ns = int(f.read().split()[0])
    with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
        campos = f.read().rsplit(")", 1)[1].split()
    return ns / 1e9, (int(campos[11]) + int(campos[12])) / TICK


def carga():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def rss(pid):
    with open("/proc/%d/status" % pid) as f:
        for linea in f:
            if linea.startswith("VmRSS:"):
                return int(linea.split()[1]) / 1024
    return 0


def hastaQuieto(pid, quieto=0.3, tope=15.0, umbral=1e-4):
    """Waits until the main thread has not run (more than `umbral` s) for `quieto` s.
    Returns the readings at its last run and whether it went quiet within `tope`."""
    inicio = time.monotonic()
    ultimo = cpu(pid)
    cuando = time.monotonic()
    while time.monotonic() - inicio < tope:
        time.sleep(0.02)
        ahora = cpu(pid)
        if ahora[0] - ultimo[0] > umbral:
            ultimo, cuando = ahora, time.monotonic()
        elif time.monotonic() - cuando >= quieto:
            return ultimo, cuando, True
    return ultimo, cuando, False


PERFIL = {"carpeta": None, "n": 0}  # -p: where each gesture's perf record goes


def perfilar(pid, nombre, frecuencia):
    """With -p, perf records the thread's stacks (DWARF: Qt keeps no frame pointers) into
    the next numbered file; None without -p."""
    if not PERFIL["carpeta"]:
        return None
    PERFIL["n"] += 1
    destino = os.path.join(PERFIL["carpeta"], "%s-%03d.data" % (nombre, PERFIL["n"]))
    perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf,32768", "-F", str(frecuencia), "-t", str(pid), "-o", destino],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return perf


def gesto(programa, *xdotool, tope=15.0):
    """One gesture (each of `xdotool` an xdotool command's arguments, or a function to
    call): the main thread's CPU (s, schedstat and ticks) and the wall time to its last
    run. With -p, perf records the main thread's stacks through it."""
    hastaQuieto(programa.pid, tope=10)
    perf = perfilar(programa.pid, "gesto", 4000)
    if perf:
        hastaQuieto(programa.pid, tope=5)
    antes = cpu(programa.pid)
    t0 = time.monotonic()
    for orden in xdotool:
        if callable(orden):
            orden()
        else:
            subprocess.run(["xdotool"] + list(orden), check=True)
    despues, cuando, quedo = hastaQuieto(programa.pid, tope=tope)
    if perf:
        perf.send_signal(signal.SIGINT)
        perf.wait()
    if not quedo:
        print("  (no quiet within %.0f s)" % tope, file=sys.stderr)
    return despues[0] - antes[0], despues[1] - antes[1], cuando - t0


# ---- The program in a window ----

class Programa:
    def __init__(self, quilvano, opciones, bus=False, entorno=None, carpeta=None):
        self.carpeta = carpeta or tempfile.mkdtemp(prefix="quilvano-ventana.")
        self.propia = carpeta is None
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QUILVANO_CARPETA": self.carpeta,
            "HOME": self.carpeta,
            "XDG_CONFIG_HOME": os.path.join(self.carpeta, "config"),
            "XDG_DATA_HOME": os.path.join(self.carpeta, "datos"),
            "XDG_CACHE_HOME": os.path.join(self.carpeta, "cache"),
            "XDG_RUNTIME_DIR": self.carpeta,
            "LANGUAGE": "es", "LANG": "es_ES.UTF-8",
            "PULSE_SERVER": "unix:/nonexistent/quilvano-sin-servidor",
        })
        if bus:
            iniciarBus()  # the bus is up before the program looks for it
            env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        else:
            env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
            env["QT_ACCESSIBILITY"] = "0"
        env.update(entorno or {})
        self.env = env
        self.salida = open(os.path.join(self.carpeta, "salida.txt"), "wb")
        self.t0 = time.monotonic()
        self.proceso = subprocess.Popen([quilvano] + opciones, env=env, stdout=self.salida,
                                        stderr=subprocess.STDOUT, cwd=self.carpeta, start_new_session=True)
        self.pid = self.proceso.pid
        self.ventana = None

    def esperarVentana(self, plazo=120):
        """The wall time from exec until a window of the program is mapped."""
        fin = time.monotonic() + plazo
        while time.monotonic() < fin:
            if self.proceso.poll() is not None:
                raise RuntimeError("the program ended: " + self.dicho())
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid), "--name", "."],
                               capture_output=True, text=True)
            ids = r.stdout.split()
            if ids:
                mapeada = time.monotonic() - self.t0
                self.ventana = ids[0]
                return mapeada
            time.sleep(0.02)
        raise RuntimeError("no window within %d s" % plazo)

    def colocar(self):
        """The study window at the screen's corner, at the benchmarks' size, with the keys."""
        subprocess.run(["xdotool", "windowmove", self.ventana, "0", "0", "windowsize", self.ventana, str(ANCHO),
                        str(ALTO), "mousemove", "600", "400", "windowfocus", self.ventana], check=True)
        hastaQuieto(self.pid, tope=60)

    def dicho(self):
        with open(os.path.join(self.carpeta, "salida.txt"), "rb") as f:
            return f.read().decode(errors="replace")[-600:]

    def terminar(self):
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proceso.wait()
        self.salida.close()
        if self.propia:
            shutil.rmtree(self.carpeta, ignore_errors=True)


def foto(destino):
    """The screen as a PNG, from the XWD file Xvfb keeps (24-bit, 32 bits a pixel)."""
    with open(os.environ["QUILVANO_PANTALLA_XWD"], "rb") as f:
        datos = f.read()
    cabeza = struct.unpack(">25I", datos[:100])
    largo, ancho, alto, linea, colores = cabeza[0], cabeza[4], cabeza[5], cabeza[12], cabeza[19]
    inicio = largo + colores * 12
    filas = []
    for y in range(alto):
        fila = datos[inicio + y * linea:inicio + y * linea + ancho * 4]
        rgb = bytearray(ancho * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = fila[2::4], fila[1::4], fila[0::4]
        filas.append(b"\0" + bytes(rgb))

    def trozo(tipo, cuerpo):
        return struct.pack(">I", len(cuerpo)) + tipo + cuerpo + struct.pack(">I", zlib.crc32(tipo + cuerpo))

    with open(destino, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + trozo(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 2, 0, 0, 0))
                + trozo(b"IDAT", zlib.compress(b"".join(filas), 6)) + trozo(b"IEND", b""))


# ---- Controls found on the bus ----

def iniciarBus():
    global pyatspi, GLib
    if pyatspi is None:
        import pyatspi as modulo
        from gi.repository import GLib as bucle
        pyatspi, GLib = modulo, bucle
        # A listener makes the registry follow the applications as a reader's does.
        pyatspi.Registry.registerEventListener(lambda e: None, "object:state-changed:focused")


def bombear(segundos):
    fin = time.monotonic() + segundos
    contexto = GLib.MainContext.default()
    while time.monotonic() < fin:
        while contexto.pending():
            contexto.iteration(False)
        time.sleep(0.01)


def _hijos(a):
    try:
        return [a.getChildAtIndex(i) for i in range(a.childCount)]
    except Exception:
        return []


def _visible(a):
    try:
        return a.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _buscar(a, nombre, rol, profundidad=0):
    if a is None or profundidad > 40 or not _visible(a):
        return None
    try:
        propio = (a.name or "").strip()
        if propio == nombre and (rol is None or a.getRoleName() == rol):
            return a
    except Exception:
        pass
    for h in _hijos(a):
        hallado = _buscar(h, nombre, rol, profundidad + 1)
        if hallado is not None:
            return hallado
    return None


def lugares(programa, nombres, plazo=30):
    """The screen centre of each control named (name, or (name, role)) in the program's windows."""
    iniciarBus()
    hallados = {}
    fin = time.monotonic() + plazo
    while time.monotonic() < fin and len(hallados) < len(nombres):
        bombear(0.3)
        escritorio = pyatspi.Registry.getDesktop(0)
        apps = [a for a in _hijos(escritorio) if a is not None and (a.name or "") == "Quilvano"]
        for pedido in nombres:
            nombre, rol = pedido if isinstance(pedido, tuple) else (pedido, None)
            if nombre in hallados:
                continue
            for app in apps:
                for w in _hijos(app):
                    a = _buscar(w, nombre, rol)
                    if a is not None:
                        e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                        hallados[nombre] = (e.x + e.width // 2, e.y + e.height // 2)
                        break
                if nombre in hallados:
                    break
    faltan = [n for n in nombres if (n if isinstance(n, str) else n[0]) not in hallados]
    if faltan:
        raise RuntimeError("not on the bus: %s" % faltan)
    return hallados


def nombresEnElBus(programa, destino):
    """Every showing control's role, name and place, for finding what to click."""
    iniciarBus()
    bombear(1)
    lineas = []

    def recorrer(a, profundidad):
        if a is None or profundidad > 40 or not _visible(a):
            return
        try:
            e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            lineas.append("%s%s «%s» (%d, %d) %d×%d" % ("  " * profundidad, a.getRoleName(), (a.name or "").strip(),
                                                        e.x, e.y, e.width, e.height))
        except Exception:
            pass
        for h in _hijos(a):
            recorrer(h, profundidad + 1)

    for app in _hijos(pyatspi.Registry.getDesktop(0)):
        if app is not None and (app.name or "") == "Quilvano":
            for w in _hijos(app):
                recorrer(w, 0)
    with open(destino, "w") as f:
        f.write("\n".join(lineas) + "\n")


# ---- The cases ----

def informar(caso, muestras, unidad="ms"):
    """muestras: (schedstat s, ticks s, wall s) each."""
    if not muestras:
        print("%s: no samples" % caso)
        return
    ms = [m[0] * 1e3 for m in muestras]
    tics = [m[1] * 1e3 for m in muestras]
    reloj = [m[2] * 1e3 for m in muestras]
    print("%s: %.1f %s (%.1f–%.1f), n=%d; ticks %.0f ms; wall to last run %.0f ms; load %s"
          % (caso, statistics.median(ms), unidad, min(ms), max(ms), len(ms), statistics.median(tics),
             statistics.median(reloj), carga()))
    print("  samples: " + " ".join("%.1f" % m for m in ms))
    sys.stdout.flush()


def arrancar(a, opciones, bus=False, **kw):
    if getattr(a, "pulse", None):
        kw["entorno"] = dict(kw.get("entorno") or {}, PULSE_SERVER=a.pulse)
    p = Programa(a.quilvano, opciones, bus=bus, **kw)
    try:
        mapeada = p.esperarVentana()
        p.colocar()
    except Exception:
        p.terminar()
        raise
    return p, mapeada


def hallar(a, opciones, nombres, preparar=None):
    """Where the named controls are, in a run of their own with the bus on."""
    p, _ = arrancar(a, opciones, bus=True)
    try:
        if preparar:
            preparar(p)
        return lugares(p, nombres)
    finally:
        p.terminar()


def clic(x, y):
    return ("mousemove", str(x), str(y), "click", "1")


def fotografiar(a, nombre):
    if a.fotos:
        os.makedirs(a.fotos, exist_ok=True)
        foto(os.path.join(a.fotos, nombre + ".png"))


def mirar(a):
    """A picture and the bus's names of the window the options give (-o)."""
    p, _ = arrancar(a, a.opciones, bus=True)
    try:
        hastaQuieto(p.pid, tope=30)
        os.makedirs(a.fotos or ".", exist_ok=True)
        foto(os.path.join(a.fotos or ".", "mirar.png"))
        nombresEnElBus(p, os.path.join(a.fotos or ".", "mirar.txt"))
    finally:
        p.terminar()


ANALISIS = ["--ejemplos", "--medido", "--vista", "analisis"]
PESTANAS = ["Decaimiento", "Claridad", "STI", "Cascada", "Respuesta", "Modos", "Reflexiones", "Comparar"]


def pestana(a):
    """A click on each analysis tab of the measured sample, each visited before; leaving for
    another tab is not timed."""
    donde = hallar(a, ANALISIS, [(n, "page tab") for n in PESTANAS])
    p, _ = arrancar(a, ANALISIS)
    todas = []
    try:
        for nombre in PESTANAS:
            otra = "Respuesta" if nombre == "Claridad" else "Claridad"
            for n in (otra, nombre):
                gesto(p, clic(*donde[n]), tope=60)
            fotografiar(a, "pestana-" + nombre)
            muestras = []
            for _ in range(a.veces):
                gesto(p, clic(*donde[otra]))
                muestras.append(gesto(p, clic(*donde[nombre])))
            informar("  tab " + nombre, muestras)
            todas += muestras
    finally:
        p.terminar()
    informar("analysis tab clicked (all tabs)", todas)


PROYECTOS = ["Casa Reforma", "Aula 4 · Prepa Tlalpan"]


OTRA = "Casa Reforma · otra medición"


def conOtraMedida(a, p):
    """bench/abrir_el_mayor's measured sample, under another name, handed to the program."""
    copia = os.path.join(p.carpeta, "Otra.qlv")
    conOtroId(paquete(a, "Ejemplo"), copia, OTRA)
    entregar(a, p, copia)


def proyecto(a):
    """A project tab: between two measured projects in the analysis view (the measured
    sample, and a measured copy handed over under another name), each way timed, each seen
    once before."""
    donde = hallar(a, ANALISIS, [(n, "page tab") for n in (PROYECTOS[0], OTRA)], lambda p: conOtraMedida(a, p))
    p, _ = arrancar(a, ANALISIS)
    ida, vuelta = [], []
    try:
        conOtraMedida(a, p)
        gesto(p, clic(*donde[PROYECTOS[0]]), tope=60)
        for _ in range(a.veces):
            ida.append(gesto(p, clic(*donde[OTRA])))
            vuelta.append(gesto(p, clic(*donde[PROYECTOS[0]])))
        fotografiar(a, "proyecto")
    finally:
        p.terminar()
    informar("  project tab, to the handed-over one", ida)
    informar("  project tab, back to the sample", vuelta)
    informar("project tab switched (both ways)", ida + vuelta)


def ajustes(a):
    """The settings window's first open (Ctrl+,) over the study window; a start each time."""
    muestras = []
    for i in range(a.veces):
        p, _ = arrancar(a, ["--ejemplos"])
        try:
            muestras.append(gesto(p, ("key", "ctrl+comma")))
            if i == 0:
                fotografiar(a, "ajustes")
        finally:
            p.terminar()
    informar("settings first open", muestras)


def teclear(a, p, caso, palabra):
    """The word and as many backspaces, as the benchmark types them, until `veces` keys
    at least."""
    teclas = list(palabra) + ["BackSpace"] * len(palabra)
    muestras = []
    for _ in range(max(1, -(-a.veces // len(teclas)))):
        for t in teclas:
            muestras.append(gesto(p, ("key", t)))
    informar(caso, muestras)


def paleta(a):
    """Keys typed in the search palette (Ctrl+K) over the study window's room view."""
    p, _ = arrancar(a, ["--ejemplos", "--vista", "recinto"])
    try:
        gesto(p, ("key", "ctrl+k"))
        fotografiar(a, "paleta")
        teclear(a, p, "key in the command palette", "capas")
    finally:
        p.terminar()


def arranque(a):
    """Start to first frame: exec to the study window mapped, with the three samples; exec
    to the end of the first frame each program says it painted (QUILVANO_AVISAR_PRIMER_CUADRO,
    the steady clock's reading), the program's against a bare Qt window's (bench/ventana_vacia);
    and, as the benchmark times it, exec to the end of a run that draws into a PNG."""
    mapeo, foto_, vacia, cuadro, cuadroVacia = [], [], [], [], []
    vacio = os.path.join(a.build, "bench", "ventana_vacia")
    aviso = {"QUILVANO_AVISAR_PRIMER_CUADRO": "1"}
    for _ in range(a.veces):
        p = Programa(a.quilvano, ["--ejemplos"])
        try:
            mapeo.append((p.esperarVentana(), 0, 0))
        finally:
            p.terminar()
        for programa, opciones, lista, primeros in (
                (a.quilvano, ["--ejemplos", "--foto", "estudio.png", "--esperar", "0"], foto_, cuadro),
                (vacio, ["vacia.png"], vacia, cuadroVacia)):
            if not os.path.exists(programa):
                continue
            q = Programa(programa, opciones, entorno=aviso)
            try:
                q.proceso.wait(timeout=120)
                lista.append((time.monotonic() - q.t0, 0, 0))
                q.salida.flush()
                with open(os.path.join(q.carpeta, "salida.txt"), "rb") as f:
                    for linea in f.read().decode(errors="replace").splitlines():
                        if linea.startswith("primer cuadro: "):
                            primeros.append((int(linea[15:]) / 1e9 - q.t0, 0, 0))
            finally:
                q.terminar()
    informar("start: exec to the study window mapped (wall)", mapeo, "ms wall")
    informar("start: exec to the study window's first frame (wall)", cuadro, "ms wall")
    informar("start: exec to a bare Qt window's first frame (wall)", cuadroVacia, "ms wall")
    if cuadro and cuadroVacia:
        print("  ratio to the first frame: %.2f" % (statistics.median(m[0] for m in cuadro)
                                                   / statistics.median(m[0] for m in cuadroVacia)))
    informar("start: exec to the first frame in a PNG and the end (wall)", foto_, "ms wall")
    informar("start: a bare Qt window, the same (wall)", vacia, "ms wall")
    if foto_ and vacia:
        print("  ratio: %.2f" % (statistics.median(m[0] for m in foto_) / statistics.median(m[0] for m in vacia)))


def memoria(a):
    """Resident memory of the measured sample after every view and every analysis tab, and
    40 s later."""
    donde = hallar(a, ANALISIS, [(n, "page tab") for n in PESTANAS])
    p, _ = arrancar(a, ["--ejemplos", "--medido"])
    try:
        print("RSS at start: %.0f MB" % rss(p.pid))
        for n in range(1, 6):
            gesto(p, ("key", "ctrl+%d" % n), tope=60)
        gesto(p, ("key", "ctrl+3"), tope=60)
        for nombre in PESTANAS:
            gesto(p, clic(*donde[nombre]), tope=60)
        hastaQuieto(p.pid, quieto=1, tope=30)
        fotografiar(a, "memoria")
        print("RSS after every view and analysis tab: %.0f MB; load %s" % (rss(p.pid), carga()))
        # What a visit keeps for a moment has had time to go.
        time.sleep(40)
        print("RSS 40 s later: %.0f MB; load %s" % (rss(p.pid), carga()))
    finally:
        p.terminar()


def teclasEnAjustes(a, seccion, campo, caso, palabra):
    donde = hallar(a, ["--ejemplos", "--ajustes", seccion], [(campo, "text")])
    p, _ = arrancar(a, ["--ejemplos", "--ajustes", seccion])
    try:
        gesto(p, clic(*donde[campo]), ("key", "End"))
        fotografiar(a, "ajustes-" + seccion)
        teclear(a, p, caso, palabra)
    finally:
        p.terminar()


def campoDeAjustes(a):
    """Keys typed in a text setting: the firm's name on the settings' brand page."""
    teclasEnAjustes(a, "marca", "Estudio Acústico", "key in a settings text field", "capas")


def buscarAjuste(a):
    """Keys typed in the settings' search."""
    teclasEnAjustes(a, "general", "Buscar un ajuste", "key in the settings search", "marca")


# The largest sample room (Aula 4) in the room view, at the benchmarks' size: its first wall
# (the top one) at the middle, and the way into the room. Read from a picture of the window.
MURO = (459, 189)
ADENTRO = (0, 1)


def muro(a):
    """The wall drag's release, when the wall's card appears: a start each time, as the
    benchmark makes a window for each; then two more releases in the same window (the
    drag undone between)."""
    primeras, otras = [], []
    x, y = MURO
    for i in range(a.veces):
        p, _ = arrancar(a, ["--ejemplos", "--ejemplo", "1", "--vista", "recinto"])
        try:
            for k in range(3):
                gesto(p, ("mousemove", str(x), str(y)), ("mousedown", "1"))
                for paso in range(1, 7):
                    d = 3 * paso + 4
                    subprocess.run(["xdotool", "mousemove", str(x + ADENTRO[0] * d), str(y + ADENTRO[1] * d)],
                                   check=True)
                    time.sleep(0.03)
                hastaQuieto(p.pid)
                (otras if k else primeras).append(gesto(p, ("mouseup", "1")))
                if i == 0 and k == 0:
                    fotografiar(a, "muro-suelto")
                gesto(p, ("key", "Escape"), ("key", "ctrl+z"))
        finally:
            p.terminar()
    informar("wall drag released, card shown (first in a run)", primeras)
    informar("  the same, later releases in the same window", otras)


def paquete(a, nombre):
    """bench/abrir_el_mayor's largest package ("Mayor") or its measured sample ("Ejemplo"),
    written by the benchmark itself once a run (taken from its temporary folder before it
    ends)."""
    if not os.path.exists(os.path.join(a.paquetes, "Mayor.qlv")):
        tmp = tempfile.mkdtemp(prefix="quilvano-mayor.")
        env = dict(os.environ, TMPDIR=tmp, XDG_RUNTIME_DIR=tmp, QT_QPA_PLATFORM="offscreen")
        b = subprocess.Popen([os.path.join(a.build, "bench", "abrir_el_mayor"), "--benchmark_filter=ninguno"],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            for linea in b.stdout:
                if linea.startswith("El mayor"):
                    b.send_signal(signal.SIGSTOP)
                    for raiz, carpetas, _ in os.walk(tmp):
                        for c in carpetas:
                            if c in ("Mayor.qlv", "Ejemplo.qlv"):
                                shutil.copytree(os.path.join(raiz, c), os.path.join(a.paquetes, c))
                    break
        finally:
            b.kill()
            b.wait()
            shutil.rmtree(tmp, ignore_errors=True)
    return os.path.join(a.paquetes, nombre + ".qlv")


def entregar(a, p, paquete):
    """A second start handing `paquete` to the running program, as a file manager does;
    the figure is the running program's main thread."""
    def darlo():
        q = Programa(a.quilvano, [paquete], carpeta=p.carpeta)
        q.proceso.wait(timeout=120)
        q.salida.close()
    return gesto(p, darlo, tope=60)


def conOtroId(origen, destino, nombre=None):
    """A copy of the package under a fresh project id: a project never seen in this window."""
    import json
    import uuid
    shutil.rmtree(destino, ignore_errors=True)
    shutil.copytree(origen, destino)
    ruta = os.path.join(destino, "proyecto.json")
    with open(ruta) as f:
        d = json.load(f)
    d["id"] = "{%s}" % uuid.uuid4()
    if nombre:
        d["nombre"] = nombre
    with open(ruta, "w") as f:
        json.dump(d, f, ensure_ascii=False)


def abrirCopias(a, cual, caso):
    """Copies of the package `cual` under fresh ids handed one by one to the program in the
    analysis view, each closed after."""
    p, _ = arrancar(a, ANALISIS)
    muestras = []
    try:
        for i in range(a.veces):
            copia = os.path.join(p.carpeta, "%s%d.qlv" % (cual, i))
            conOtroId(paquete(a, cual), copia)
            muestras.append(entregar(a, p, copia))
            if i == 0:
                fotografiar(a, cual)
            gesto(p, ("key", "ctrl+w"), tope=30)
    finally:
        p.terminar()
    informar(caso, muestras)


def mayor(a):
    """The largest package (bench/abrir_el_mayor's) opened into the running program, handed
    over by a second start."""
    abrirCopias(a, "Mayor", "largest package opened")


def primeraVisita(a):
    """A measured sample never seen in this window opened into its tab (handed over by a
    second start), the window in the analysis view."""
    abrirCopias(a, "Ejemplo", "first visit of a project")


def porSegundo(p, segundos, fotos=None, a=None, memoria=None):
    """The main thread's CPU in each of the next `segundos` seconds (and the RSS in MB
    each second into `memoria`, when given)."""
    muestras = []
    antes = cpu(p.pid)
    for n in range(segundos):
        time.sleep(1)
        ahora = cpu(p.pid)
        if memoria is not None:
            memoria.append(rss(p.pid))
        muestras.append((ahora[0] - antes[0], ahora[1] - antes[1], 1))
        antes = ahora
        if fotos and n in fotos:
            fotografiar(a, "%s-%02d" % (fotos[n], n))
    return muestras


def finamente(p, segundos, fotos=None, a=None, memoria=None, paso=0.002):
    """The main thread's schedstat every `paso` s for `segundos` s: [(wall s, CPU s)]; and
    the RSS in MB each second into `memoria`, when given."""
    lecturas = []
    t0 = time.monotonic()
    hechas = set()
    while True:
        t = time.monotonic() - t0
        lecturas.append((t, cpu(p.pid)[0]))
        if t >= segundos:
            return lecturas
        n = int(t)
        if n not in hechas:
            hechas.add(n)
            if memoria is not None and n:
                memoria.append(rss(p.pid))
            if fotos and n in fotos:
                fotografiar(a, "%s-%02d" % (fotos[n], n))
        time.sleep(paso)


def porSegundoDe(lecturas):
    """Per-second samples (CPU s, -, 1) out of fine readings."""
    fuera, i = [], 0
    for s in range(1, int(lecturas[-1][0]) + 1):
        j = i
        while j < len(lecturas) - 1 and lecturas[j][0] < s:
            j += 1
        fuera.append((lecturas[j][1] - lecturas[i][1], 0, 1))
        i = j
    return fuera


def tramos(lecturas, ocupado=0.7):
    """Stretches the thread ran without yielding: consecutive readings whose CPU grew by at
    least `ocupado` of the wall time. [(start s, CPU s)]."""
    fuera, inicio, suma = [], None, 0.0
    for (t0, c0), (t1, c1) in zip(lecturas, lecturas[1:]):
        if t1 > t0 and (c1 - c0) >= ocupado * (t1 - t0):
            if inicio is None:
                inicio, suma = t0, 0.0
            suma += c1 - c0
        elif inicio is not None:
            fuera.append((inicio, suma))
            inicio = None
    if inicio is not None:
        fuera.append((inicio, suma))
    return fuera


def alComenzar(lecturas, ventana=0.1, resto=0.015):
    """The CPU from the first reading until the first `ventana` s in which the thread ran
    less than `resto` s: what a gesture cost before the sweep's steady ticks took over."""
    for i, (t, c) in enumerate(lecturas):
        j = i
        while j < len(lecturas) - 1 and lecturas[j][0] - t < ventana:
            j += 1
        if lecturas[j][0] - t >= ventana and lecturas[j][1] - c < resto:
            return c - lecturas[0][1], t
    return lecturas[-1][1] - lecturas[0][1], lecturas[-1][0]


def barrido(a):
    """Main-thread ms per second of a sweep with the take window in front, on a private
    sound server's dry loop, as a person goes: "Medir en la posición 3" after the plan,
    "Empezar a medir" in the checks, the background noise (30 s), "Medir en la posición 3"
    again, and "Medir aquí" in the take window: a sweep of about 23 s. Every second read;
    the noise, the take window waiting and the sweep told apart."""
    opciones = ["--ejemplos", "--vista", "medicion", "--simular", "plan-listo"]
    medir, empezar, aqui = "Medir en la posición 3", "Empezar a medir", "Medir aquí"
    p, _ = arrancar(a, opciones, bus=True)
    try:
        donde = lugares(p, [(medir, "push button")])
        subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
        donde.update(lugares(p, [(empezar, "push button")]))
        subprocess.run(["xdotool"] + list(clic(*donde[empezar])), check=True)
        time.sleep(34)
        subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
        donde.update(lugares(p, [(aqui, "push button")]))
    finally:
        p.terminar()
    ruido, espera, barrer, comienzo, largos = [], [], [], [], []
    for i in range(max(1, a.veces // 5)):
        p, _ = arrancar(a, opciones)
        try:
            subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
            time.sleep(3)
            subprocess.run(["xdotool"] + list(clic(*donde[empezar])), check=True)
            r = porSegundo(p, 34)
            ruido += r[2:28]
            subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
            time.sleep(2)
            e = porSegundo(p, 4, {2: "toma-esperando"} if i == 0 else None, a)
            espera += e
            # With -p, the main thread's stacks through the take's first 2 s.
            perf = perfilar(p.pid, "comienzo", 1000)
            if perf:
                threading.Timer(2.0, perf.send_signal, [signal.SIGINT]).start()
            antes = cpu(p.pid)[0]
            subprocess.run(["xdotool"] + list(clic(*donde[aqui])), check=True)
            memoria = []
            lecturas = finamente(p, 28, {5: "barrido", 26: "barrido-fin"} if i == 0 else None, a, memoria)
            if perf:
                perf.wait()
            lecturas.insert(0, (0.0, antes))
            b = porSegundoDe(lecturas)
            print("  RSS during the sweep: %.0f MB at most, %.0f MB at its end; load %s"
                  % (max(memoria), memoria[-1], carga()))
            barrer += b[1:21]
            costo, hasta = alComenzar(lecturas)
            comienzo.append((costo, 0, hasta))
            t = tramos(lecturas)
            largos += [x for x in t if x[0] >= 1.0]
            print("  stretches over 20 ms (s after the click: ms): %s" % " ".join(
                "%.2f: %.0f" % (x[0], x[1] * 1e3) for x in t if x[1] > 0.02))
            for nombre, m in (("noise", r), ("take window waiting", e), ("sweep", b)):
                print("  %s, ms each second: %s" % (nombre, " ".join("%.0f" % (x[0] * 1e3) for x in m)))
        finally:
            p.terminar()
    informar("background noise measured (study window): main-thread ms per second", ruido, "ms/s")
    informar("take window in front, waiting: main-thread ms per second", espera, "ms/s")
    informar("sweep, take window in front (its seconds 2-21): main-thread ms per second", barrer, "ms/s")
    informar("\"Medir aquí\": the take's start, until the sweep's steady ticks", comienzo)
    mayor = max((x[1] for x in largos), default=0)
    print("  longest stretch after the sweep's first second: %.1f ms; %d over 50 ms" %
          (mayor * 1e3, sum(1 for x in largos if x[1] > 0.05)))


def percentil(valores, p):
    """The `p` percentile of `valores`, interpolated between the nearest ranks."""
    v = sorted(valores)
    k = (len(v) - 1) * p / 100
    i = int(k)
    return v[i] + (v[min(i + 1, len(v) - 1)] - v[i]) * (k - i)


def sonidoDeLaSala(destino, segundos):
    """A room's sound as bench/toma_en_curso's ruidoDeFondo scripts it, written to `destino`
    (raw float32, 48 kHz, mono): six seconds, each the octave bands' tones at levels of
    their own, over and over for `segundos`."""
    fs, centros = 48000, (63, 125, 250, 500, 1000, 2000, 4000, 8000)
    seis = array.array("f")
    for s in range(6):
        segundo = [0.0] * fs
        for b, centro in enumerate(centros):
            amplitud = 0.002 * 10 ** (6 * math.sin(1.3 * s + b) / 20)
            w = 2 * math.pi * centro / fs
            for i in range(fs):
                segundo[i] += amplitud * math.sin(w * i + b)
        seis.extend(segundo)
    with open(destino, "wb") as f:
        f.write(seis.tobytes() * (segundos // 6 + 1))


def sonarEnLaSala(a, sonido):
    """`sonido` played into the test server's loudspeaker, whose monitor is the microphone."""
    return subprocess.Popen(["pacat", "--playback", "-d", "quilvano_salida", "--raw", "--format=float32le", "--rate=48000",
                             "--channels=1", sonido], env=dict(os.environ, PULSE_SERVER=a.pulse),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ruido(a):
    """Main-thread ms per second of the background noise (30 s) with the study window in
    front, on a private sound server's dry loop, as a person starts it: "Medir en la
    posición 3" after the plan, then "Empezar a medir" in the checks. Its seconds 2-28 read,
    a start each run (-n runs); the median and the 90th percentile. With -p, perf records
    the main thread through the first run's seconds. The microphone hears a room, the sound
    the benchmark's meter reads: the dry loop alone hears digital silence, whose meters
    and live levels never move, as no microphone in a room does."""
    opciones = ["--ejemplos", "--vista", "medicion", "--simular", "plan-listo"]
    medir, empezar = "Medir en la posición 3", "Empezar a medir"
    p, _ = arrancar(a, opciones, bus=True)
    try:
        donde = lugares(p, [(medir, "push button")])
        subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
        donde.update(lugares(p, [(empezar, "push button")]))
    finally:
        p.terminar()
    segundos = []
    sala = os.path.join(a.paquetes, "sala.raw")
    sonidoDeLaSala(sala, 40)
    for i in range(a.veces):
        p, _ = arrancar(a, opciones)
        perf = None
        sonando = None
        try:
            subprocess.run(["xdotool"] + list(clic(*donde[medir])), check=True)
            sonando = sonarEnLaSala(a, sala)
            time.sleep(3)
            subprocess.run(["xdotool"] + list(clic(*donde[empezar])), check=True)
            r = porSegundo(p, 2)
            if i == 0 and PERFIL["carpeta"]:
                perf = subprocess.Popen(["perf", "record", "-q", "--call-graph", "dwarf,16384", "-F", "1000", "-t", str(p.pid), "-o",
                                         os.path.join(PERFIL["carpeta"], "ruido.data")],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            r += porSegundo(p, 26, {13: "ruido"} if i == 0 else None, a)
            if perf:
                perf.send_signal(signal.SIGINT)
                perf.wait()
            if sonando.poll() is not None:
                raise RuntimeError("the room's sound stopped before the seconds read (pacat: %s)" % sonando.returncode)
            segundos += r[2:28]
            print("  noise, ms each second (run %d, load %s): %s"
                  % (i + 1, carga(), " ".join("%.0f" % (x[0] * 1e3) for x in r)))
            sys.stdout.flush()
        finally:
            if sonando:
                sonando.terminate()
                sonando.wait()
            p.terminar()
    informar("background noise measured (study window): main-thread ms per second", segundos, "ms/s")
    if segundos:
        ms = [x[0] * 1e3 for x in segundos]
        print("  90th percentile %.1f ms/s; %d of %d seconds over 50 ms" % (percentil(ms, 90), sum(m > 50 for m in ms), len(ms)))


CASOS = {"mirar": mirar, "pestana": pestana, "proyecto": proyecto, "primera-visita": primeraVisita,
         "ajustes": ajustes, "paleta": paleta, "campo-ajustes": campoDeAjustes, "buscar-ajuste": buscarAjuste,
         "mayor": mayor, "muro": muro, "arranque": arranque, "memoria": memoria,
         "barrido": barrido, "ruido": ruido}



# The benchmark beside each case (bench/), run right after it with -c: its summary lines.
BANCOS = {
    "pestana": [("pestanas_de_analisis", [])],
    "proyecto": [("pestanas_de_proyecto", ["--benchmark_filter=cambiar"])],
    "primera-visita": [("pestanas_de_proyecto", ["--benchmark_filter=primeraVisita"])],
    "ajustes": [("ajustes_al_abrir", ["--benchmark_filter=primera"])] * 3,
    "paleta": [("dialogo", ["--benchmark_filter=teclear/paleta/"])],
    "campo-ajustes": [("dialogo", ["--benchmark_filter=teclear/ajusteDeTexto/"])],
    "buscar-ajuste": [("dialogo", ["--benchmark_filter=teclear/buscarUnAjuste/"])],
    "mayor": [("abrir_el_mayor", [])],
    "muro": [("arrastre", ["--benchmark_filter=soltarMuro"])],
    "arranque": [("arranque", [])],
    "barrido": [("toma_en_curso", [])],
    "ruido": [("toma_en_curso", ["--benchmark_filter=ruidoDeFondo"])],
    "memoria": [("memoria", ["--benchmark_filter=comoEnLaVentana"])],
}


def banco(a, caso):
    for programa, opciones in BANCOS.get(caso, []):
        carpeta = tempfile.mkdtemp(prefix="quilvano-banco.")
        env = dict(os.environ, HOME=carpeta, XDG_CONFIG_HOME=os.path.join(carpeta, "config"),
                   XDG_RUNTIME_DIR=carpeta, TMPDIR=carpeta)
        try:
            r = subprocess.run([os.path.join(a.build, "bench", programa), "--benchmark_color=false"] + opciones,
                               env=env, cwd=carpeta,
                               capture_output=True, text=True)
        finally:
            shutil.rmtree(carpeta, ignore_errors=True)
        for linea in r.stdout.splitlines():
            if linea.strip().startswith("0.0 pinturas"):
                continue
            if any(w in linea for w in ("meta", "objetivo", "pinturas por", " / ", "_median", "Memoria", "MB (")):
                print("  bench/%s: %s" % (programa, linea.strip()))
        print("  bench/%s done; load %s" % (programa, carga()))
        sys.stdout.flush()


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("-n", "--veces", type=int, default=5)
    p.add_argument("-b", "--build", default=os.environ.get("QUILVANO_BUILD", os.path.join(RAIZ, "build")))
    p.add_argument("-f", "--fotos", default=None, help="folder for screenshots of what is clicked")
    p.add_argument("-o", "--opciones", nargs=argparse.REMAINDER, default=["--ejemplos"],
                   help="the program's options (mirar)")
    p.add_argument("-c", "--con-banco", action="store_true", help="run the matching benchmark after each case")
    p.add_argument("-s", "--sonido", action="store_true",
                   help="a private sound server (scripts/sonido.sh) for every case; barrido and ruido start one anyway")
    p.add_argument("-p", "--perfil", default=None,
                   help="a folder for a perf record of the main thread through each gesture (figures then inflated)")
    p.add_argument("--casos", action="store_true", help="list the cases")
    p.add_argument("caso", nargs="*")
    a = p.parse_args()
    if a.casos or not a.caso:
        for nombre, f in CASOS.items():
            print("%-16s %s" % (nombre, (f.__doc__ or "").strip().splitlines()[0]))
        return 0
    a.build = os.path.abspath(a.build)
    a.quilvano = os.path.join(a.build, "quilvano")
    if a.perfil:
        PERFIL["carpeta"] = os.path.abspath(a.perfil)
        os.makedirs(PERFIL["carpeta"], exist_ok=True)
    for caso in a.caso:
        if caso not in CASOS:
            print("no such case: " + caso, file=sys.stderr)
            return 2
    print("load at start: %s" % carga())
    a.pulse = None
    sonido = None
    if a.sonido or "barrido" in a.caso or "ruido" in a.caso:
        sonido = tempfile.mkdtemp(prefix="quilvano-sonido.")
        a.pulse = subprocess.run(["bash", os.path.join(RAIZ, "scripts", "sonido.sh"), "iniciar", sonido, "seco"],
                                 check=True, capture_output=True, text=True).stdout.split()[-1]
    a.paquetes = tempfile.mkdtemp(prefix="quilvano-paquetes.")
    try:
        correrCasos(a)
    finally:
        shutil.rmtree(a.paquetes, ignore_errors=True)
        if sonido:
            subprocess.run(["bash", os.path.join(RAIZ, "scripts", "sonido.sh"), "detener", sonido])
            shutil.rmtree(sonido, ignore_errors=True)
    return 0


def correrCasos(a):
    for caso in a.caso:
        print("== %s (%s UTC)" % (caso, time.strftime("%H:%M", time.gmtime())))
        CASOS[caso](a)
        if a.con_banco:
            banco(a, caso)


if __name__ == "__main__":
    sys.exit(main())
