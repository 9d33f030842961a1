import { useCallback, useEffect, useRef, useState } from 'react';
import { CarruselDeSeleccion } from '../common/ActivoCarousel.jsx';
import { ListaDeSeleccion } from '../common/AmenazaList.jsx';
import { useActivoSeleccionado } from '../common/useSelectedActivo.js';
import ActivoResidualCard from './ActivoResidualCard.jsx';
import ControlPanel from './ControlPanel.jsx';
import { cargarControlesAplicados, guardarNivel, leerNivel, nivelElegido, prepararAmenazaControl } from './logic.js';

// Loads its own asset list, like the risk-analysis screen.
export default function ControlesPage({ user }) {
  const s = useActivoSeleccionado(user, prepararAmenazaControl);
  const [controles, setControles] = useState([]);
  const [nivel, setNivel] = useState(leerNivel);
  const amenazasActuales = useRef(s.amenazas);
  amenazasActuales.current = s.amenazas;
  const cargaControles = useRef(0);

  // The level is the one value of the page that outlives a visit.
  useEffect(() => {
    guardarNivel(nivel);
  }, [nivel]);

  const recargarControles = useCallback(async (amenazas) => {
    const n = ++cargaControles.current;
    if (amenazas.length === 0) {
      setControles([]);
      return;
    }
    try {
      const lista = await cargarControlesAplicados(amenazas);
      if (n === cargaControles.current) setControles(lista);
    } catch (err) {
      console.error('Error cargando controles en padre:', err);
      if (n === cargaControles.current) setControles([]);
    }
  }, []);

  // Every new threat list (a load, a failed load, no asset) brings its applied controls.
  useEffect(() => {
    recargarControles(s.amenazas);
  }, [s.amenazas, recargarControles]);

  const onControlesChange = useCallback(() => recargarControles(amenazasActuales.current), [recargarControles]);

  return (
    <div className="space-y-6 text-white">
      <div className="text-center">
        <h1 className="text-3xl font-bold">Control de Riesgos</h1>
        <p className="mt-1 text-gray-400">Gestión de activos y amenazas identificadas</p>
      </div>

      <CarruselDeSeleccion seleccion={s} />

      {s.selectedActivo !== null && (
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
          <div className="space-y-6">
            <ActivoResidualCard activo={s.activo} amenazas={s.amenazas} controles={controles} nivel={nivel} />
            <ListaDeSeleccion seleccion={s} />
          </div>
          {s.selectedAmenaza && (
            <ControlPanel
              amenaza={s.selectedAmenaza}
              activo={s.activo}
              onControlesChange={onControlesChange}
              nivel={nivel}
              onNivelChange={(v) => setNivel(nivelElegido(v))}
            />
          )}
        </div>
      )}
    </div>
  );
}
