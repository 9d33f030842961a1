import NivelBadge from '../../components/NivelBadge.jsx';
import { calcularRiesgoMatriz, estiloNivel, generarMatrizRiesgo } from '../../lib/riskModel.js';
import { nivelesCriticidad } from '../../lib/vocabulary.js';
import { coordenadasMatriz } from './logic.js';

// From the lowest level up.
const leyenda = [...nivelesCriticidad].reverse();

export function tooltipCelda(celda) {
  return `Impacto: ${celda.impacto}, Probabilidad: ${celda.probabilidad}, Riesgo: ${celda.riesgo} (${celda.nivel})`;
}

export default function RiskMatrix({ impacto, probabilidad, amenazaSeleccionada, modo = 'manual' }) {
  const elegido = coordenadasMatriz(modo, amenazaSeleccionada, impacto, probabilidad);
  const matriz = generarMatrizRiesgo();
  const resultado = calcularRiesgoMatriz(elegido.impacto, elegido.probabilidad);

  return (
    <div className="rounded-lg bg-[#1F2937] p-6 text-white shadow">
      <h3 className="mb-4 text-lg font-semibold">🎯 Matriz de valoracion de Riesgo (4x4)</h3>
      <div className="rounded-lg bg-[#111827] p-4">
        <div className="mx-auto grid w-max grid-cols-5 place-items-center gap-2">
          <div />
          {[1, 2, 3, 4].map((n) => (
            <div key={n} className="text-sm font-semibold text-gray-300">
              {n}
            </div>
          ))}
          {matriz.map((fila) => [
            <div key={`p${fila[0].probabilidad}`} className="text-sm font-semibold text-gray-300">
              {fila[0].probabilidad}
            </div>,
            ...fila.map((celda) => {
              const marcada = celda.impacto === elegido.impacto && celda.probabilidad === elegido.probabilidad;
              return (
                <div
                  key={`${celda.impacto}-${celda.probabilidad}`}
                  title={tooltipCelda(celda)}
                  className={`flex h-12 w-12 items-center justify-center rounded-md text-sm font-bold ${celda.color.bg} ${
                    celda.color.text
                  } ${marcada ? 'ring-4 ring-blue-500 scale-105' : ''}`}
                >
                  {celda.riesgo}
                </div>
              );
            }),
          ])}
        </div>
        <div className="mt-3 flex justify-between text-xs text-gray-400">
          <span>Severidad →</span>
          <span>↑ Frecuencia</span>
        </div>
        <div className="mt-4 rounded-lg bg-[#1F2937] p-3 text-center">
          <p className="text-sm">
            {'Frecuencia ' + elegido.probabilidad + ' × Severidad ' + elegido.impacto + ' = ' + resultado.riesgo}
          </p>
          <NivelBadge nivel={resultado.nivel} className="mt-2 inline-block" />
        </div>
        <div className="mt-4 grid grid-cols-4 gap-2 text-center text-xs">
          {leyenda.map((nivel) => (
            <div key={nivel} className="flex flex-col items-center gap-1">
              <span className={`h-4 w-4 rounded ${estiloNivel(nivel).bg}`} />
              <span>{nivel}</span>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
