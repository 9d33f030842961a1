import { useEffect, useState } from 'react';
import { m } from 'framer-motion';
import { getActivosByUser } from '../../lib/commands.js';
import { filtrarPorNombre } from '../../lib/nameFilter.js';
import { exportarFilas } from '../../lib/spreadsheet.js';
import { Contadores, Encabezado, PanelLista } from '../common/ListLayout.jsx';
import { parchesDeLista } from '../common/listPatches.js';
import ActivoStatCard from './ActivoStatCard.jsx';
import ActivoTable from './ActivoTable.jsx';
import NewActivoModal from './NewActivoModal.jsx';
import ActivoDetailModal from './ActivoDetailModal.jsx';
import { contarActivos, filasExportActivos } from './logic.js';

export default function ActivosPage({ user, reloadActivos }) {
  const [busqueda, setBusqueda] = useState('');
  const [activos, setActivos] = useState([]);
  const [nuevoAbierto, setNuevoAbierto] = useState(false);
  const [seleccionado, setSeleccionado] = useState(null);
  const [detalleAbierto, setDetalleAbierto] = useState(false);

  useEffect(() => {
    console.log('Usuario recibido en Activos:', user);
    if (!user) {
      setActivos([]);
      return undefined;
    }
    // A reply that arrives after a logout or a change of user is dropped.
    let vigente = true;
    getActivosByUser({ userId: user.id })
      .then((lista) => {
        if (vigente) setActivos(lista ?? []);
      })
      .catch((err) => console.error(err));
    return () => {
      vigente = false;
    };
  }, [user]);

  const cuentas = contarActivos(activos);
  const visibles = filtrarPorNombre(activos, busqueda);

  function verDetalle(activo) {
    setSeleccionado(activo);
    setDetalleAbierto(true);
  }

  function alGuardar(nuevo) {
    setActivos((prev) => [...prev, nuevo]);
    setNuevoAbierto(false);
  }

  const { alEditar, alEliminar } = parchesDeLista(setActivos, () => setDetalleAbierto(false));

  return (
    <m.div initial="hidden" animate="visible" className="space-y-6">
      <Encabezado titulo="Gestión de Activos" subtitulo="Administre y monitoree todos los activos de su organización" />

      <Contadores>
        <ActivoStatCard title="Total Activos" value={cuentas.total} change={0} color="blue" />
        <ActivoStatCard title="Críticos" value={cuentas.criticos} change={0} color="red" />
        <ActivoStatCard title="Activos Digitales" value={cuentas.digitales} change={0} color="green" />
        <ActivoStatCard title="Activos Físicos" value={cuentas.fisicos} change={0} color="orange" />
      </Contadores>

      <PanelLista
        titulo="Inventario de Activos"
        subtitulo="Lista completa de todos los activos registrados"
        textoNuevo="Nuevo Activo"
        onExportar={() => exportarFilas(filasExportActivos(visibles), 'Activos', 'activos.xlsx')}
        onNuevo={() => setNuevoAbierto(true)}
        buscar="Buscar activos..."
        busqueda={busqueda}
        setBusqueda={setBusqueda}
      >
        <ActivoTable activos={visibles} onVerDetalle={verDetalle} />
      </PanelLista>

      <NewActivoModal
        open={nuevoAbierto}
        onClose={() => setNuevoAbierto(false)}
        onSave={alGuardar}
        user={user}
        reloadActivos={reloadActivos}
      />
      <ActivoDetailModal
        activo={seleccionado}
        open={detalleAbierto}
        onClose={() => setDetalleAbierto(false)}
        onDelete={alEliminar}
        onSaveEdit={alEditar}
      />
    </m.div>
  );
}
