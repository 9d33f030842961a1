import { CarruselDeSeleccion } from '../common/ActivoCarousel.jsx';
import { ListaDeSeleccion } from '../common/AmenazaList.jsx';
import { useActivoSeleccionado } from '../common/useSelectedActivo.js';
import ActivoRiskCard from './ActivoRiskCard.jsx';
import RiskMatrix from './RiskMatrix.jsx';
import { modoMatriz } from './logic.js';

// The screen loads its own asset list; the root view's list is not used here.
export default function AnalisisRiesgoPage({ user }) {
  const s = useActivoSeleccionado(user);

  return (
    <div className="space-y-6 text-white">
      <div className="text-center">
        <h1 className="text-3xl font-bold">Análisis de Riesgos</h1>
        <p className="mt-1 text-gray-400">Evaluación visual e interactiva de riesgos por activo</p>
      </div>

      <CarruselDeSeleccion seleccion={s} />

      {s.selectedActivo !== null && (
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
          <div className="space-y-6">
            <ActivoRiskCard activo={s.activo} amenazas={s.amenazas} />
            <ListaDeSeleccion seleccion={s} />
          </div>
          <RiskMatrix
            impacto={1}
            probabilidad={1}
            amenazaSeleccionada={s.selectedAmenaza}
            modo={modoMatriz(s.selectedAmenaza)}
          />
        </div>
      )}
    </div>
  );
}
