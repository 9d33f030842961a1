import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { X } from 'lucide-react';
import {
  actualizarEstadoControl,
  agregarControlPersonalizado,
  aplicarControl,
  eliminarControlAplicado,
  obtenerControlesAplicados,
  obtenerControlesPorAmenaza,
} from '../../lib/commands.js';
import CustomControlForm from './CustomControlForm.jsx';
import { controlesDisponibles, estadosControl, nivelesControl } from './logic.js';

// The box that scrolls the panel: the nearest ancestor that scrolls vertically.
function desplazable(el) {
  for (let a = el?.parentElement; a; a = a.parentElement) {
    if (/auto|scroll/.test(getComputedStyle(a).overflowY)) return a;
  }
  return null;
}

const valoresVacios = (amenaza) => ({
  name: '',
  description: '',
  type: '',
  threat_type: (amenaza && amenaza.type_) || '',
});

// Kept while some threat is selected: another threat reloads the lists but keeps the form.
export default function ControlPanel({ amenaza, activo, onControlesChange, nivel, onNivelChange }) {
  const [disponibles, setDisponibles] = useState([]);
  const [aplicados, setAplicados] = useState([]);
  const [cargando, setCargando] = useState(false);
  // The threat whose lists the panel holds: none has arrived for another one, so it shows loading.
  const [listasDe, setListasDe] = useState(null);
  const [formAbierto, setFormAbierto] = useState(false);
  const [valores, setValores] = useState(() => valoresVacios(amenaza));
  const peticion = useRef(0);
  // While the lists reload the panel keeps the height it had, so the page under the user stays put.
  const caja = useRef(null);
  const cabecera = useRef(null);
  // Where the page was scrolled when the reload began. WebKitGTK scrolls it up when the lists come
  // back, so it is put back before that is painted: after the first commit that shows them, which
  // need not follow one that showed the loading line (replies can come before React draws it).
  const lugar = useRef(null);
  const [altoRetenido, setAltoRetenido] = useState(0);
  // Replies come after the selection may have moved on: reload the threat on show.
  const amenazaActual = useRef(amenaza);
  amenazaActual.current = amenaza;

  const cargar = useCallback(async (t) => {
    const n = ++peticion.current;
    // The control that holds the focus goes away with the lists: the panel holds the focus
    // meanwhile, so Tab goes on from it and not from the page's start.
    const panel = caja.current;
    const foco = document.activeElement;
    if (panel && foco !== panel && panel.contains(foco) && !cabecera.current?.contains(foco)) {
      panel.focus({ preventScroll: true });
    }
    setAltoRetenido(panel ? panel.offsetHeight : 0);
    const sc = desplazable(panel);
    lugar.current = sc ? { sc, top: sc.scrollTop } : null;
    setCargando(true);
    const threatId = Number(t.id);
    const [sugeridos, deLaAmenaza] = await Promise.allSettled([
      obtenerControlesPorAmenaza({ threatId }),
      obtenerControlesAplicados({ threatId }),
    ]);
    if (n !== peticion.current) return;
    if (sugeridos.status === 'rejected' || deLaAmenaza.status === 'rejected') {
      const err = sugeridos.status === 'rejected' ? sugeridos.reason : deLaAmenaza.reason;
      console.error('Error cargando controles:', err);
      setAplicados([]);
      setDisponibles([]);
    } else {
      const ap = deLaAmenaza.value ?? [];
      setAplicados(ap);
      setDisponibles(controlesDisponibles(sugeridos.value, ap));
    }
    setListasDe(t.id);
    setCargando(false);
  }, []);

  useEffect(() => {
    cargar(amenaza);
  }, [amenaza, cargar]);

  // One command (`enviar` sends it); only when it succeeds, the panel's reload and then the screen's.
  async function ejecutar(enviar, mensaje, alTerminar) {
    try {
      await enviar();
    } catch (err) {
      console.error(mensaje, err);
      return;
    }
    if (alTerminar) alTerminar();
    await cargar(amenazaActual.current);
    await onControlesChange();
  }

  const titulo = 'Controles para la amenaza: ' + (amenaza.name ?? '');
  const mostrarCargando = cargando || listasDe !== amenaza.id;

  useLayoutEffect(() => {
    if (mostrarCargando || !lugar.current) return;
    const { sc, top } = lugar.current;
    lugar.current = null;
    if (Math.abs(sc.scrollTop - top) > 1) sc.scrollTop = top;
  });

  function aplicar(control) {
    if (!amenaza || !activo) return;
    ejecutar(
      () => aplicarControl({ controlId: control.id, threatId: amenaza.id, assetId: activo.id }),
      'Error aplicando control:',
    );
  }

  function cambiarEstado(aplicado, status) {
    ejecutar(() => actualizarEstadoControl({ id: aplicado.id, status }), 'Error actualizando estado:');
  }

  function eliminar(aplicado) {
    ejecutar(() => eliminarControlAplicado({ id: aplicado.id }), 'Error eliminando control:');
  }

  function agregarPersonalizado() {
    ejecutar(
      () =>
        agregarControlPersonalizado({
          threatId: amenaza.id,
          name: valores.name,
          description: valores.description,
          type: valores.type,
          threatType: valores.threat_type,
        }),
      'Error agregando control personalizado:',
      () => {
        setFormAbierto(false);
        setValores(valoresVacios(amenazaActual.current));
      },
    );
  }

  return (
    <div
      ref={caja}
      tabIndex={-1}
      style={mostrarCargando && altoRetenido ? { minHeight: `${altoRetenido}px` } : undefined}
      className="@container rounded-lg bg-[#1F2937] p-6 text-white shadow outline-none"
    >
      {/* The threat's name is shown whole. The level stands at its right while that leaves the
          heading 18rem; in a narrower panel it goes under the heading, which then has the whole
          width. A narrow panel also puts the select under its label. */}
      <div ref={cabecera} className="mb-4 flex flex-wrap items-start justify-between gap-2 @xl:items-center">
        <h3 className="min-w-[min(100%,18rem)] flex-1 text-base font-semibold wrap-anywhere @xl:text-lg">
          <span className="text-blue-400">🛡️</span> {titulo}
        </h3>
        <label className="ml-auto flex shrink-0 flex-col items-end gap-1 text-sm text-gray-300 @xl:flex-row @xl:items-center @xl:gap-2">
          <span className="whitespace-nowrap">Nivel de control%</span>
          <select
            value={nivel}
            onChange={(e) => onNivelChange(Number(e.target.value))}
            className="rounded border border-gray-600 bg-[#111827] px-2 py-1 text-white scheme-dark"
          >
            {nivelesControl.map((n) => (
              <option key={n.value} value={n.value}>
                {n.label}
              </option>
            ))}
          </select>
        </label>
      </div>

      {mostrarCargando ? (
        <p className="text-gray-400">Cargando controles...</p>
      ) : (
        <div className="space-y-6">
          <div>
            <h4 className="mb-2 font-semibold">Controles disponibles</h4>
            {disponibles.length === 0 ? (
              <p className="text-sm text-gray-400">No hay controles disponibles</p>
            ) : (
              <ul className="space-y-2">
                {disponibles.map((c) => (
                  <li key={c.id} className="flex items-start justify-between gap-3 rounded-lg bg-[#111827] p-3">
                    <div>
                      <p className="font-medium">{c.name}</p>
                      <p className="text-xs text-gray-400">{c.description}</p>
                    </div>
                    <button
                      type="button"
                      onClick={() => aplicar(c)}
                      className="rounded bg-blue-500 px-3 py-1 text-sm text-white hover:bg-blue-600"
                    >
                      Aplicar
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>

          <div>
            <h4 className="mb-2 font-semibold">Controles aplicados</h4>
            {aplicados.length === 0 ? (
              <p className="text-sm text-gray-400">No se han aplicado controles</p>
            ) : (
              <ul className="space-y-2">
                {aplicados.map((a) => (
                  <li key={a.id} className="flex items-center justify-between gap-3 rounded-lg bg-[#111827] p-3">
                    <div>
                      <p className="font-medium">{a.control_name}</p>
                      <p className="text-xs text-gray-400">{'Estado: ' + a.status}</p>
                    </div>
                    <div className="flex items-center gap-2">
                      <select
                        value={a.status}
                        onChange={(e) => cambiarEstado(a, e.target.value)}
                        className="rounded border border-gray-600 bg-[#1F2937] px-2 py-1 text-sm text-white scheme-dark"
                      >
                        {estadosControl.map((e) => (
                          <option key={e} value={e}>
                            {e}
                          </option>
                        ))}
                      </select>
                      <button
                        type="button"
                        title="Eliminar control"
                        onClick={() => eliminar(a)}
                        className="rounded bg-red-500 p-1 text-white hover:bg-red-600"
                      >
                        <X className="h-4 w-4" />
                      </button>
                    </div>
                  </li>
                ))}
              </ul>
            )}
          </div>

          <div>
            <button
              type="button"
              onClick={() => setFormAbierto(true)}
              className="rounded bg-green-500 px-4 py-2 text-sm text-white hover:bg-green-600"
            >
              Agregar control personalizado
            </button>
            {formAbierto && (
              <CustomControlForm
                valores={valores}
                setValores={setValores}
                onSubmit={agregarPersonalizado}
                onCancel={() => setFormAbierto(false)}
              />
            )}
          </div>
        </div>
      )}
    </div>
  );
}
