import { useEffect, useState } from 'react';
import { editarActivo, eliminarActivo } from '../../lib/commands.js';
import ModalFrame from '../../components/ModalFrame.jsx';
import { BotonesGuardar, BotonesVista, Linea } from '../common/FormFields.jsx';
import { fechaHoy } from './options.js';
import { camposActivoCompletos } from './logic.js';
import CamposActivo from './ActivoFields.jsx';

const FK_FALLIDA = 'FOREIGN KEY constraint failed';

function copiaDeTrabajo(activo) {
  return activo ? { ...activo, type_: activo.type_ ?? '' } : null;
}

export default function ActivoDetailModal({ activo, open, onClose, onDelete, onSaveEdit }) {
  const [copia, setCopia] = useState(() => copiaDeTrabajo(activo));
  const [editando, setEditando] = useState(false);

  // A fresh working copy at every opening and every change of the selected record.
  useEffect(() => {
    setCopia(copiaDeTrabajo(activo));
    setEditando(false);
  }, [open, activo]);

  if (!open || !activo || !copia) return null;

  const cambiar = (campo) => (e) => setCopia((c) => ({ ...c, [campo]: e.target.value }));

  async function guardarCambios(e) {
    e.preventDefault();
    const campos = { ...copia, type: copia.type_ };
    if (!camposActivoCompletos(campos)) return;
    const fecha = fechaHoy();
    try {
      await editarActivo({
        id: activo.id,
        name: copia.name,
        type: copia.type_,
        category: copia.category,
        owner: copia.owner,
        criticality: copia.criticality,
        status: copia.status,
        lastUpdate: fecha,
      });
    } catch (err) {
      console.error('Error al guardar cambios:', err);
      alert('Error al guardar cambios');
      return;
    }
    onSaveEdit({ ...copia, last_update: fecha });
    setEditando(false);
  }

  async function eliminar() {
    if (!window.confirm('¿Estás seguro de que deseas eliminar este activo?')) return;
    try {
      await eliminarActivo({ id: activo.id });
    } catch (err) {
      const texto = String(err);
      console.error('Error al eliminar activo:', texto);
      if (texto.includes(FK_FALLIDA)) {
        alert(
          '⚠️ No se puede eliminar este activo porque tiene amenazas asociadas.\n' +
            'Por favor, elimina las amenazas primero.',
        );
      } else {
        alert('Error al eliminar activo: ' + texto);
      }
      return;
    }
    alert('Activo eliminado correctamente.');
    onDelete(activo.id);
  }

  return (
    <ModalFrame title="Detalle del Activo" ficha onClose={onClose}>
      {editando ? (
        <form onSubmit={guardarCambios} className="space-y-3">
          <CamposActivo
            datos={copia}
            campoTipo="type_"
            cambiar={cambiar}
            lineaFecha={'Última actualización: ' + (copia.last_update ?? '')}
          />
          <BotonesGuardar texto="Guardar Cambios" onCancelar={() => setEditando(false)} />
        </form>
      ) : (
        <div className="space-y-2 text-zinc-200">
          <Linea label="Nombre:" value={activo.name} />
          <Linea label="Tipo:" value={activo.type_} />
          <Linea label="Categoría:" value={activo.category} />
          <Linea label="Propietario:" value={activo.owner} />
          <Linea label="Criticidad:" value={activo.criticality} />
          <Linea label="Última Actualización:" value={activo.last_update} />
          <Linea label="Estado:" value={activo.status} />
          <BotonesVista onEditar={() => setEditando(true)} onEliminar={eliminar} />
        </div>
      )}
    </ModalFrame>
  );
}
