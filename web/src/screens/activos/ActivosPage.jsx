import { useEffect, useState } from 'react';
import { motion } from 'framer-motion';
import { Download, Plus, Search } from 'lucide-react';
import { invokeCommand } from '../../lib/invokeCommand.js';
import { fadeInUp } from '../../lib/motion.js';
import ActivoStatCard from './ActivoStatCard.jsx';
import ActivoTable from './ActivoTable.jsx';
import NewActivoModal from './NewActivoModal.jsx';
import ActivoDetailModal from './ActivoDetailModal.jsx';
import { contarActivos, exportarFilas, filasExportActivos, filtrarPorNombre } from './logica.js';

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
    invokeCommand('get_activos_by_user', { userId: user.id })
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

  function alEditar(guardado) {
    setActivos((prev) => prev.map((a) => (a.id === guardado.id ? guardado : a)));
    setDetalleAbierto(false);
  }

  function alEliminar(id) {
    setActivos((prev) => prev.filter((a) => a.id !== id));
    setDetalleAbierto(false);
  }

  return (
    <motion.div initial="hidden" animate="visible" className="space-y-6">
      <motion.div variants={fadeInUp} custom={0}>
        <h1 className="text-3xl font-bold text-white">Gestión de Activos</h1>
        <p className="mt-1 text-zinc-400">Administre y monitoree todos los activos de su organización</p>
      </motion.div>

      <motion.div variants={fadeInUp} custom={1} className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-4">
        <ActivoStatCard title="Total Activos" value={cuentas.total} change={0} color="blue" />
        <ActivoStatCard title="Críticos" value={cuentas.criticos} change={0} color="red" />
        <ActivoStatCard title="Activos Digitales" value={cuentas.digitales} change={0} color="green" />
        <ActivoStatCard title="Activos Físicos" value={cuentas.fisicos} change={0} color="orange" />
      </motion.div>

      <motion.div
        variants={fadeInUp}
        custom={2}
        className="rounded-lg border border-zinc-700 bg-zinc-800 p-6"
      >
        <div className="mb-4 flex flex-wrap items-center justify-between gap-4">
          <div>
            <h2 className="text-xl font-semibold text-white">Inventario de Activos</h2>
            <p className="text-sm text-zinc-400">Lista completa de todos los activos registrados</p>
          </div>
          <div className="flex gap-2">
            <button
              type="button"
              onClick={() => exportarFilas(filasExportActivos(visibles), 'Activos', 'activos.xlsx')}
              className="flex items-center gap-2 rounded-lg border border-zinc-600 px-4 py-2 text-sm text-zinc-200 hover:bg-zinc-700"
            >
              <Download className="h-4 w-4" />
              Exportar
            </button>
            <button
              type="button"
              onClick={() => setNuevoAbierto(true)}
              className="flex items-center gap-2 rounded-lg bg-blue-500 px-4 py-2 text-sm font-medium text-white hover:bg-blue-600"
            >
              <Plus className="h-4 w-4" />
              Nuevo Activo
            </button>
          </div>
        </div>

        <motion.div variants={fadeInUp} custom={3} className="relative mb-4">
          <Search className="absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-zinc-400" />
          <input
            type="text"
            placeholder="Buscar activos..."
            value={busqueda}
            onChange={(e) => setBusqueda(e.target.value)}
            className="w-full rounded-lg border border-zinc-600 bg-zinc-700 py-2 pr-4 pl-10 text-white placeholder-zinc-400"
          />
        </motion.div>

        <motion.div variants={fadeInUp} custom={4}>
          <ActivoTable activos={visibles} onVerDetalle={verDetalle} />
        </motion.div>
      </motion.div>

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
    </motion.div>
  );
}
