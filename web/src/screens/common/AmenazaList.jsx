import NivelBadge from '../../components/NivelBadge.jsx';
import { claseFoco, comoBoton } from '../../lib/keyboard.js';
import { calcularRiesgoCualitativo as calcularRiesgo, normalizarNivel } from '../../lib/riskModel.js';

// Each card is a button for the keyboard too: Tab reaches it, Enter and Space choose it. Its focus
// ring stands outside the selection's ring, so the two never look alike.
// cargando: the threats have not arrived yet, which is not the same as having none.
export default function AmenazaList({
  amenazas,
  calcularRiesgoCualitativo,
  onSelectAmenaza,
  amenazaSeleccionadaId,
  cargando = false,
}) {
  const lista = amenazas ?? [];
  return (
    <div className="rounded-lg bg-[#1F2937] p-6 text-white shadow">
      <h3 className="mb-4 text-lg font-semibold">{'🚨 Amenazas Identificadas (' + lista.length + ')'}</h3>
      {cargando && <p className="text-gray-400">Cargando amenazas...</p>}
      <div className="space-y-3">
        {lista.map((t) => {
          const nivel = calcularRiesgoCualitativo(normalizarNivel(t.severity), normalizarNivel(t.frecuencia));
          const seleccionada = t.id === amenazaSeleccionadaId;
          return (
            <div
              key={t.id}
              role="button"
              tabIndex={0}
              aria-pressed={seleccionada}
              onClick={() => onSelectAmenaza(t)}
              onKeyDown={comoBoton(() => onSelectAmenaza(t))}
              className={`cursor-pointer rounded-lg border bg-[#111827] p-4 hover:border-blue-400 ${claseFoco} ${
                seleccionada ? 'border-blue-400 ring-2 ring-blue-500' : 'border-gray-200'
              }`}
            >
              <div className="flex gap-3">
                <span className="text-xl">⚠️</span>
                <div className="min-w-0 flex-1 wrap-anywhere">
                  <p className="font-semibold">{t.name}</p>
                  {t.description ? <p className="text-sm text-gray-300">{t.description}</p> : null}
                  <div className="mt-3 flex items-end justify-between gap-2">
                    {t.type_ ? (
                      <span className="rounded bg-gray-100 px-2 py-0.5 text-xs text-gray-700">{t.type_}</span>
                    ) : (
                      <span />
                    )}
                    <div className="text-right">
                      <p className="text-xs text-gray-400">🔍 Análisis Cualitativo</p>
                      <NivelBadge nivel={nivel} className="inline-block" />
                    </div>
                  </div>
                </div>
              </div>
            </div>
          );
        })}
      </div>
    </div>
  );
}

// The list over the state of `useActivoSeleccionado`, the selected threat ringed.
export function ListaDeSeleccion({ seleccion: s }) {
  return (
    <AmenazaList
      amenazas={s.amenazas}
      calcularRiesgoCualitativo={calcularRiesgo}
      onSelectAmenaza={s.setSelectedAmenaza}
      amenazaSeleccionadaId={s.selectedAmenaza ? s.selectedAmenaza.id : null}
      cargando={s.cargandoAmenazas}
    />
  );
}
