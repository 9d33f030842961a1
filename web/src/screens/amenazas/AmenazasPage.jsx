import { useEffect, useRef, useState } from 'react';
import { m } from 'framer-motion';
import { filtrarPorNombre } from '../../lib/nameFilter.js';
import { exportarFilas } from '../../lib/spreadsheet.js';
import { Contador, Contadores, Encabezado, PanelLista } from '../common/ListLayout.jsx';
import { parchesDeLista } from '../common/listPatches.js';
import AmenazaTable from './AmenazaTable.jsx';
import NewAmenazaModal from './NewAmenazaModal.jsx';
import AmenazaDetailModal from './AmenazaDetailModal.jsx';
import { cargarAmenazas, contarAmenazas, filasExportAmenazas } from './logic.js';

export default function AmenazasPage({ user, activos, reloadActivos }) {
  const [busqueda, setBusqueda] = useState('');
  const [amenazas, setAmenazas] = useState([]);
  const [nuevaAbierta, setNuevaAbierta] = useState(false);
  const [seleccionada, setSeleccionada] = useState(null);
  const [detalleAbierto, setDetalleAbierto] = useState(false);
  const cargaVigente = useRef(0);

  useEffect(() => {
    const carga = ++cargaVigente.current;
    if (!user || !activos || activos.length === 0) {
      setAmenazas([]);
      return;
    }
    // Loads are not cancelled; a result older than the latest load is dropped.
    cargarAmenazas(activos).then((lista) => {
      if (carga === cargaVigente.current) setAmenazas(lista);
    });
  }, [user, activos]);

  const cuentas = contarAmenazas(amenazas);
  const visibles = filtrarPorNombre(amenazas, busqueda);
  const listaActivos = activos ?? [];

  function verDetalle(amenaza) {
    setSeleccionada(amenaza);
    setDetalleAbierto(true);
  }

  function alGuardar(nueva) {
    setAmenazas((prev) => [...prev, nueva]);
    if (reloadActivos) reloadActivos();
  }

  const { alEditar, alEliminar } = parchesDeLista(setAmenazas, () => setDetalleAbierto(false));

  return (
    <m.div initial="hidden" animate="visible" className="space-y-6">
      <Encabezado titulo="Gestión de Amenazas" subtitulo="Identificación y evaluación de amenazas de seguridad." />

      <Contadores>
        <Contador
          title="Total Amenazas"
          value={cuentas.total}
          colores="text-blue-400 bg-blue-500/10 border-blue-500/20"
        />
        <Contador title="Críticas" value={cuentas.criticas} colores="text-red-400 bg-red-500/10 border-red-500/20" />
        <Contador
          title="Emergentes"
          value={cuentas.emergentes}
          colores="text-yellow-400 bg-yellow-500/10 border-yellow-500/20"
        />
        <Contador
          title="Mitigadas"
          value={cuentas.mitigadas}
          colores="text-green-400 bg-green-500/10 border-green-500/20"
        />
      </Contadores>

      <PanelLista
        titulo="Lista de Amenazas"
        subtitulo="Todas las amenazas registradas para los activos del usuario"
        textoNuevo="Nueva Amenaza"
        onExportar={() => exportarFilas(filasExportAmenazas(visibles, listaActivos), 'Amenazas', 'amenazas.xlsx')}
        onNuevo={() => setNuevaAbierta(true)}
        buscar="Buscar amenazas..."
        busqueda={busqueda}
        setBusqueda={setBusqueda}
      >
        <AmenazaTable amenazas={visibles} activos={listaActivos} onVerDetalle={verDetalle} />
      </PanelLista>

      {nuevaAbierta && <NewAmenazaModal user={user} open onClose={() => setNuevaAbierta(false)} onSave={alGuardar} />}
      {detalleAbierto && (
        <AmenazaDetailModal
          amenaza={seleccionada}
          activos={listaActivos}
          open
          onClose={() => setDetalleAbierto(false)}
          onSaveEdit={alEditar}
          onDelete={alEliminar}
        />
      )}
    </m.div>
  );
}
