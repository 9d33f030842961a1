import { calcularRiesgoResidual } from '../../lib/riskModel.js';
import DatosActivo from '../common/ActivoData.jsx';
import { lineaResidual } from './logic.js';

export default function ActivoResidualCard({ activo, amenazas, controles, nivel = 5 }) {
  if (!activo) return null;
  const aplicados = controles ?? [];
  const r = calcularRiesgoResidual(amenazas, aplicados.length, nivel);
  return (
    <DatosActivo activo={activo}>
      <p className="mb-1 text-sm text-gray-400">Riesgo estimado</p>
      <div className="flex h-4 w-full overflow-hidden rounded-full bg-zinc-700">
        <div className="h-4 bg-red-500" style={{ width: `${r.residual}%` }} />
        <div className="h-4 bg-blue-500" style={{ width: `${r.reduccion}%` }} />
      </div>
      <p className="mt-1 text-sm font-semibold">{lineaResidual(r, aplicados.length, nivel)}</p>
    </DatosActivo>
  );
}
